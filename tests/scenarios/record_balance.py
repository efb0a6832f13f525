#!/usr/bin/env python3
"""The player records a stand-in server database holds, checked as a killed game must leave them: no balance below
zero (gold, diamonds, energy, free rolls, a die's shards), no offer bought twice, no quest claimed twice, no die held
twice, and no paid order delivered without its product. Prints each finding; exits 1 on any.
Usage: record_balance.py SERVER-DATABASE"""
import json
import sqlite3
import sys


def findings(player, record):
    found = []

    def at_least_zero(what, value):
        if isinstance(value, (int, float)) and value < 0:
            found.append(f"{what} {value}")

    resources = record.get("resources") or {}
    at_least_zero("gold", resources.get("gold", 0))
    at_least_zero("diamonds", resources.get("diamonds", 0))
    at_least_zero("energy", record.get("energy", 0))
    at_least_zero("free rolls", record.get("freeGachaRolls", 0))
    kinds = []
    for die in record.get("dice") or []:
        if not die:
            continue
        at_least_zero(f"shards of {die.get('type')}", die.get("shards", 0))
        kinds.append(die.get("type"))

    def twice(what, items):
        seen = set()
        for item in items or []:
            key = json.dumps(item, sort_keys=True)
            if key in seen:
                found.append(f"{what} {item} twice")
            seen.add(key)

    twice("die", kinds)
    twice("offer bought", (record.get("offers") or {}).get("purchased"))
    twice("quest claimed", (record.get("quests") or {}).get("c"))
    return [f"player {player}: {f}" for f in found]


def main(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=10)
    found = []
    for player, body in db.execute("SELECT player, body FROM records WHERE name = 'Player'"):
        found += findings(player, json.loads(body))
    # An order the store confirmed as paid is delivered once, with the product it was paid for.
    for order, product, claimed in db.execute(
            "SELECT id, product, claimed_product FROM orders WHERE claimed IS NOT NULL"):
        if not claimed:
            found.append(f"order {order} of {product} claimed without a product")
    for line in found:
        print("FAIL " + line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
