#!/usr/bin/env python3
"""The content check names the file and line of a designer's mistake.

Each row of MISTAKES makes one mistake in a copy of the baked content, all in one copy: a misspelt handle of each
kind, a level legend naming an occupant that does not exist, a text key written twice, a live text missing or
misspelt in a language counted as whole, a level that no map page shows (the tutorial map's too), a page that shows
no level, two occupants of one short id and an episode quest's step that no player reaches, and a quest named by an
id that no unique quest has. One `check` of the copy must fail and print, for each row, its file and the line of the
mistake
with the row's message, and nothing else but its verdict. The content itself is never written to.

Usage: check_mistakes.py path/to/harrowdel-drive DATA-DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

# (file under the data folder, text to replace, its replacement, what the check says there). The line expected is
# the replacement's last line: where a line is added, the new line.
MISTAKES = [
    # A monster's skill, effects and loot.
    ("LiveFeatures/occupants/blood_countess.yaml", "skillHandle: occupants/skills/blood_drain",
     "skillHandle: occupants/skills/blood_drian", 'there is no asset "occupants/skills/blood_drian"'),
    ("LiveFeatures/occupants/blood_countess.yaml", "effects: occupants/effects/blood_countess",
     "effects: occupants/effects/blood_countes", 'there is no asset "occupants/effects/blood_countes"'),
    ("LiveFeatures/occupants/blood_countess.yaml", "loot: loot/blood_countess_drops",
     "loot: loot/blood_countess_drop", 'there is no asset "loot/blood_countess_drop"'),
    # A monster's board view, a template.
    ("LiveFeatures/occupants/goblin_raider.yaml", "prefab: templates/level/occupants/goblin_raider",
     "prefab: templates/level/occupants/goblin_raidr", 'there is no template "templates/level/occupants/goblin_raidr"'),
    # A die's skill, in a template.
    ("dice/Griffin.yaml", "skillHandle: skills/Swoop", "skillHandle: skills/Swop", 'there is no asset "skills/Swop"'),
    # A level legend naming an occupant that no bundle holds.
    ("LiveFeatures/E01/layouts/Level01.yaml", "{handle: moss_slime, assetBundle: occupants}",
     "{handle: moss_slim, assetBundle: occupants}", 'there is no asset "moss_slim" in the bundle "occupants"'),
    # A level's stage picture and an episode's music.
    ("LiveFeatures/E01/levels/Level02.yaml", "background: sprites/forest_ruin_stage",
     "background: sprites/forest_ruin_stag", 'there is no asset "sprites/forest_ruin_stag"'),
    ("LiveFeatures/E02/episode.yaml", "music: Audio/Music/saltwind-coast", "music: Audio/Music/saltwind_coast",
     'there is no asset "Audio/Music/saltwind_coast"'),
    # A level's layout in a bundle that does not exist.
    ("LiveFeatures/E01/levels/Level03.yaml", "assetBundle: E01}", "assetBundle: E1}",
     'there is no bundle "E1"'),
    # Text fields that name a baked sound, a baked image and a sprite.
    ("Audio/Sfx/button-general.yaml", "file: sound/sfx/button_press.ogg", "file: sound/sfx/button_pres.ogg",
     'there is no baked sound "sound/sfx/button_pres.ogg"'),
    ("sprites/forest_ruin_stage.yaml", "image: art/board/stage_forest_ruin", "image: art/board/stage_forest_ruins",
     'there is no baked image "art/board/stage_forest_ruins"'),
    ("dice/Griffin.yaml", "thumbnail: dice/portrait_griffin", "thumbnail: dice/portrait_grifin",
     'there is no sprite "dice/portrait_grifin"'),
    # A text key written twice: the name of a level to come, taken again.
    ("LiveFeatures/lang/lang.yaml", "- {key: Level43,", "- {key: Level42,",
     'the text "Level42" is written twice: first at line'),
    # A live text that a language counted as whole lacks, and one whose placeholder is misspelt there.
    ("LiveFeatures/lang/lang.yaml", ', {lang: de, translation: "Goblin-Räuber"}', "",
     'the text "OccupantGoblinRaider" has no text in "de"'),
    ("LiveFeatures/lang/lang.yaml", '{lang: de, translation: "Haut einem Gegner ${damage} Schaden rein."}',
     '{lang: de, translation: "Haut einem Gegner ${schaden} Schaden rein."}',
     'the text "BashSkillDescription" has other placeholders or tags than English in "de"'),
    # A level added to an episode whose four pages have nodes for thirty levels only.
    ("LiveFeatures/E04/episode.yaml", "levels/Level70]", "levels/Level70,\n         levels/Level71]",
     'the level "levels/Level71" is on no map page: the episode\'s 4 page(s) hold 30 levels'),
    # An eleventh level in an episode of one page.
    ("LiveFeatures/E02/episode.yaml", "levels/Level18, levels/Level19, levels/Level20]",
     "levels/Level18, levels/Level19, levels/Level20,\n         levels/Level20x]",
     'the level "levels/Level20x" is on no map page: the episode\'s 1 page(s) hold 10 levels'),
    # A sixth level in the tutorial episode, whose one page on the tutorial map has five level nodes.
    ("LiveFeatures/E00Tutorial/episode.yaml", "levels/Tutorial04, levels/Tutorial05]",
     "levels/Tutorial04, levels/Tutorial05,\n         levels/Tutorial06]",
     'the level "levels/Tutorial06" is on no map page: the tutorial map\'s 1 page(s) are taken'),
    # Two occupants of one short id, which the board's counts would take for one.
    ("LiveFeatures/occupants/goblin_raider.yaml", "shortId: GR", "shortId: CB",
     'the short id "CB" is taken twice: first at occupants/cave_bat.yaml:4'),
    # A page whose template has no path, and so no level node, ahead of the page that shows the levels.
    ("LiveFeatures/E03/episode.yaml", "pages: [templates/map/page_reedwater_fen,",
     "pages: [templates/map/page_blank, templates/map/page_reedwater_fen,",
     'the map page "templates/map/page_blank" has no level node'),
    # A page past the episode's levels.
    ("LiveFeatures/E01/episode.yaml", "pages: [templates/map/page_forest_ruin]",
     "pages: [templates/map/page_forest_ruin,\n        templates/map/page_saltwind_coast]",
     'the map page "templates/map/page_saltwind_coast" shows no level'),
    # A step of the episode quest that needs all five episodes of the map, whose last is never counted.
    ("LiveFeatures/quests/quests/completeEpisodeQuest.yaml", "  - count: 3", "  - count: 6",
     "step 3 counts 6 episodes, which no player reaches: the map has 6, and its last is never counted"),
    # A story page of the journal on a level past the map's last.
    ("LiveFeatures/journal/journal.yaml", "{level: 41, page: 8}", "{level: 142, page: 8}",
     "the story page is on level 142, which the map does not have"),
    # Records outside the quest bundle that name a quest by an id no unique quest has.
    ("LiveFeatures/tutorials/meta/SisterDieShardTutorial.yaml", "{questId: co1}", "{questId: co9}",
     'no unique quest of the quest record has the id "co9"'),
    ("LiveFeatures/sidemissions/sidemissions.yaml", "{questId: rn13}", "{questId: fire}",
     'no unique quest of the quest record has the id "fire"'),
    # The story's end left behind on an earlier episode while the map goes on.
    ("LiveFeatures/journal/journal.yaml", "{level: 101, page: 17}", "{level: 70, page: 17}",
     "the story's last page, which ends the story, is on level 70, before the map's last episode (E06"),
]

# Files the mistakes need, copied from another in the copy: (new file, the file it copies).
ADDED = [
    ("LiveFeatures/E04/levels/Level71.yaml", "LiveFeatures/E04/levels/Level70.yaml"),
    ("LiveFeatures/E02/levels/Level20x.yaml", "LiveFeatures/E02/levels/Level19c.yaml"),
    ("LiveFeatures/E00Tutorial/levels/Tutorial06.yaml", "LiveFeatures/E00Tutorial/levels/Tutorial05.yaml"),
    ("templates/map/page_blank.yaml", "templates/map/player_marker.yaml"),
]


def own_copy(path):
    """Breaks the hard link, so that writing the file leaves the content as it is."""
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    with open(path, "wb") as f:
        f.write(data)


def main():
    drive, data = sys.argv[1], os.path.realpath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="harrowdel-mistakes-", dir=os.path.dirname(data))
    try:
        copy = os.path.join(work, "data")
        shutil.copytree(data, copy, copy_function=os.link, ignore=shutil.ignore_patterns("server.db*"))
        for new, old in ADDED:
            # A new file: copying over one of the copy's would write through its link into the content.
            if os.path.exists(os.path.join(copy, new)):
                print(f"FAIL {new} is already in the content; the table needs mending")
                return 1
            shutil.copyfile(os.path.join(copy, old), os.path.join(copy, new))
        expected = []
        for name, old, new, message in MISTAKES:
            path = os.path.join(copy, name)
            own_copy(path)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            if text.count(old) != 1:
                print(f"FAIL {name}: \"{old}\" is not there once; the table needs mending")
                return 1
            at = text.index(old)
            text = text.replace(old, new)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            line = text[: at + len(new)].count("\n") + 1
            expected.append((name, line, message))
        run = subprocess.run([drive, "--data-dir", copy, "check"], capture_output=True, text=True, timeout=600)
        told = run.stdout.splitlines()
        failed = 0
        if run.returncode == 0:
            print("FAIL the check passed the content with its mistakes")
            failed += 1
        for name, line, message in expected:
            place = f"{name}:{line}:"
            if not any(said.startswith(place) and message in said for said in told):
                print(f"FAIL not told at {place} {message}")
                failed += 1
        # Nothing else is said: no warning of the check's own making hides among the mistakes, each at its place.
        places = tuple(f"{name}:{line}:" for name, line, _ in expected)
        for said in told + run.stderr.splitlines():
            if not said.startswith(places) and not said.startswith("check: FAILED"):
                print(f"FAIL said beside the mistakes: {said}")
                failed += 1
        if failed:
            print("The check said:\n" + run.stdout + run.stderr)
            return 1
        print(f"check_mistakes: ok, {len(expected)} mistakes each told at its file and line")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
