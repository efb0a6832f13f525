#!/usr/bin/env python3
"""A map page shows as many levels as its template has level nodes, not a fixed number.

On a copy of the baked content, Reedwater Fen's first page keeps level nodes for eight levels only, and the fen gets
a third page for the two levels that no longer fit (a page that extends the deep fen's under a title of its own), in
both modes. The check passes the copy, which holds every level on a page only when each page takes its own count; a
returning player with 38 levels won then finds the map open on the third page with the fen's nineteenth level, and
the two pages before it cleared. The content itself is never written to.

Usage: page_counts.py path/to/harrowdel-drive DATA-DIR SOURCE-DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from added_level import edit, replace_once  # noqa: E402

PAGE = """# The fen's shallows: the deep fen's page again, under its own name.
type: Template
extends: templates/map/page_reedwater_deep
name: PageFenShallows
overrides:
  NameArea/TitleMarker/Title:
    Text: {text: MapFenShallows}
    TextPageElement: {specialLocId: MapFenShallowsCleared}
"""

# Every language the check holds whole has its text, as a designer must give it.
TEXTS = [
    '    - {key: MapFenShallows, texts: [{lang: zh, translation: "沼泽浅滩"}, {lang: en, translation: "The Fen\'s Shallows"}, {lang: de, translation: "Die Untiefen des Moors"}, {lang: fr, translation: "Les Hauts-fonds du marais"}, {lang: es, translation: "Los Bajíos de la Ciénaga"}, {lang: it, translation: "Le Secche della Palude"}, {lang: pt, translation: "Os Baixios do Pântano"}, {lang: ptBR, translation: "Os Baixios do Pântano"}, {lang: ru, translation: "Мели топи"}, {lang: zhTW, translation: "沼澤淺灘"}, {lang: ja, translation: "沼の浅瀬"}, {lang: ko, translation: "늪의 여울"}, {lang: fi, translation: "Suon matalikot"}, {lang: ms, translation: "Beting Paya"}]}',
    '    - {key: MapFenShallowsCleared, texts: [{lang: zh, translation: "浅滩已清"}, {lang: en, translation: "The shallows are still"}, {lang: de, translation: "Die Untiefen sind still"}, {lang: fr, translation: "Les hauts-fonds sont calmes"}, {lang: es, translation: "Los bajíos están en calma"}, {lang: it, translation: "Le secche sono quiete"}, {lang: pt, translation: "Os baixios estão calmos"}, {lang: ptBR, translation: "Os baixios estão calmos"}, {lang: ru, translation: "На мелях тихо"}, {lang: zhTW, translation: "淺灘已清"}, {lang: ja, translation: "浅瀬は静まった"}, {lang: ko, translation: "여울이 잠잠해졌어요"}, {lang: fi, translation: "Matalikot ovat tyynet"}, {lang: ms, translation: "Beting itu tenang semula"}]}',
]


def main():
    drive, data, source = sys.argv[1], os.path.realpath(sys.argv[2]), sys.argv[3]
    work = tempfile.mkdtemp(prefix="harrowdel-page-counts-", dir=os.path.dirname(data))
    try:
        copy = os.path.join(work, "data")
        shutil.copytree(data, copy, copy_function=os.link, ignore=shutil.ignore_patterns("server.db*"))
        page = os.path.join(copy, "templates/map/page_fen_shallows.yaml")
        if os.path.exists(page):
            raise SystemExit("FAIL the page is already in the content; the test needs mending")
        with open(page, "w", encoding="utf-8") as f:
            f.write(PAGE)
        # The first page's last two level nodes are no longer the path's: it shows eight levels.
        edit(os.path.join(copy, "templates/map/page_reedwater_fen.yaml"),
             replace_once("Sheet/Level7, Sheet/Level8, Sheet/Level9]", "Sheet/Level7]"))
        for episode in ["E03", "E03Nightmare"]:
            edit(os.path.join(copy, f"LiveFeatures/{episode}/episode.yaml"),
                 replace_once("templates/map/page_reedwater_deep]",
                              "templates/map/page_reedwater_deep,\n        templates/map/page_fen_shallows]"))
        edit(os.path.join(copy, "LiveFeatures/lang/lang.yaml"),
             lambda text: text.rstrip("\n") + "\n" + "\n".join(TEXTS) + "\n")
        edit(os.path.join(copy, "LiveFeatures/config.json"), lambda text: text)
        subprocess.run([sys.executable, os.path.join(source, "tools/bake/bundle_config.py"), copy], check=True,
                       capture_output=True)

        check = subprocess.run([drive, "--data-dir", copy, "check"], capture_output=True, text=True, timeout=600)
        if check.returncode != 0:
            print("FAIL the check refused pages of their own counts:\n" + check.stdout + check.stderr)
            return 1
        script = [
            "progress normal 38",
            # Eight levels on the first page and ten on the deep fen's: the nineteenth is the third page's first.
            "wait \"The Fen's Shallows\"",
            "wait Map/SafeArea/PrevPage",
            "frames 60",
            "tap Map/SafeArea/PrevPage",
            "frames 90",
            "wait \"The fen sleeps sound\"",
            "tap Map/SafeArea/PrevPage",
            "frames 90",
            "wait \"The reeds sing again\"",
        ]
        run = subprocess.run([drive, "--data-dir", copy, "--language", "en", "--draw-every", "8", "script", "-"],
                             input="\n".join(script) + "\n", capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            print("FAIL the map did not lay the fen out by its pages' nodes:\n" + run.stdout[-4000:] +
                  run.stderr[-2000:])
            return 1
        print("page_counts: ok, each page of the fen shows as many levels as it has level nodes")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
