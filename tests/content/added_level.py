#!/usr/bin/env python3
"""A level and a page added to an episode as a designer would, with no code: the map shows them.

On a copy of the baked content, the first episode gets an eleventh level and a second page for it (a page template
that extends the episode's first with its own title), their names in the live texts, and its bundles measured again.
The check passes the copy; a returning player with the first ten levels won then finds the map open on the new page,
under its title, with the new level open; the page before it is the episode's first. The content itself is never
written to.

Usage: added_level.py path/to/harrowdel-drive DATA-DIR SOURCE-DIR [SCREENSHOT]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

PAGE = """# The forest's edge: the ruin's page again, under its own name.
type: Template
extends: templates/map/page_forest_ruin
name: PageForestEdge
overrides:
  NameArea/TitleMarker/Title:
    Text: {text: MapForestEdge}
    TextPageElement: {specialLocId: MapForestEdgeCleared}
"""

# Every language the check holds whole has its text, as a designer must give it.
TEXTS = [
    '    - {key: MapForestEdge, texts: [{lang: zh, translation: "林地边缘"}, {lang: en, translation: "The Forest\'s Edge"}, {lang: de, translation: "Der Waldrand"}, {lang: fr, translation: "L\'Orée de la forêt"}, {lang: es, translation: "El Linde del Bosque"}, {lang: it, translation: "Il Limitare del Bosco"}, {lang: pt, translation: "A Orla da Floresta"}, {lang: ptBR, translation: "A Beira da Floresta"}, {lang: ru, translation: "Опушка леса"}, {lang: zhTW, translation: "林地邊緣"}, {lang: ja, translation: "森のはずれ"}, {lang: ko, translation: "숲의 가장자리"}, {lang: fi, translation: "Metsän reuna"}, {lang: ms, translation: "Pinggir Hutan"}]}',
    '    - {key: MapForestEdgeCleared, texts: [{lang: zh, translation: "林地边缘 ✓"}, {lang: en, translation: "The Forest\'s Edge, cleared"}, {lang: de, translation: "Der Waldrand, befreit"}, {lang: fr, translation: "L\'Orée de la forêt, libérée"}, {lang: es, translation: "El Linde del Bosque, despejado"}, {lang: it, translation: "Il Limitare del Bosco, liberato"}, {lang: pt, translation: "A Orla da Floresta, limpa"}, {lang: ptBR, translation: "A Beira da Floresta, livre"}, {lang: ru, translation: "Опушка леса очищена"}, {lang: zhTW, translation: "林地邊緣 ✓"}, {lang: ja, translation: "森のはずれ、制覇"}, {lang: ko, translation: "숲의 가장자리, 정리 완료"}, {lang: fi, translation: "Metsän reuna, raivattu"}, {lang: ms, translation: "Pinggir Hutan, selesai"}]}',
    '    - {key: BrambleGate, texts: [{lang: zh, translation: "荆棘门"}, {lang: en, translation: "Bramble Gate"}, {lang: de, translation: "Dornentor"}, {lang: fr, translation: "Porte des ronces"}, {lang: es, translation: "Puerta de Zarzas"}, {lang: it, translation: "Porta dei Rovi"}, {lang: pt, translation: "Portão das Silvas"}, {lang: ptBR, translation: "Portão dos Espinhos"}, {lang: ru, translation: "Терновые врата"}, {lang: zhTW, translation: "荊棘門"}, {lang: ja, translation: "イバラの門"}, {lang: ko, translation: "가시나무 문"}, {lang: fi, translation: "Orjantappuraportti"}, {lang: ms, translation: "Gerbang Semak Duri"}]}',
]


def edit(path, change):
    """Rewrites a file of the copy through `change`, breaking its hard link first."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    os.remove(path)
    with open(path, "w", encoding="utf-8") as f:
        f.write(change(text))


def replace_once(old, new):
    def change(text):
        if text.count(old) != 1:
            raise SystemExit(f"FAIL \"{old}\" is not there once; the test needs mending")
        return text.replace(old, new)

    return change


def main():
    drive, data, source = sys.argv[1], os.path.realpath(sys.argv[2]), sys.argv[3]
    screenshot = sys.argv[4] if len(sys.argv) > 4 else None
    work = tempfile.mkdtemp(prefix="harrowdel-added-level-", dir=os.path.dirname(data))
    try:
        copy = os.path.join(work, "data")
        shutil.copytree(data, copy, copy_function=os.link, ignore=shutil.ignore_patterns("server.db*"))
        episode = os.path.join(copy, "LiveFeatures/E01")
        # New files only: copying over one of the copy's would write through its link into the content.
        for new in ["layouts/BrambleGate.yaml", "levels/BrambleGate.yaml"]:
            if os.path.exists(os.path.join(episode, new)):
                raise SystemExit(f"FAIL {new} is already in the content; the test needs mending")
        # The level: the tenth's board and record under a name of its own.
        shutil.copyfile(os.path.join(episode, "layouts/Level10.yaml"), os.path.join(episode, "layouts/BrambleGate.yaml"))
        shutil.copyfile(os.path.join(episode, "levels/Level10.yaml"), os.path.join(episode, "levels/BrambleGate.yaml"))
        edit(os.path.join(episode, "levels/BrambleGate.yaml"),
             replace_once("handle: layouts/Level10,", "handle: layouts/BrambleGate,"))
        edit(os.path.join(episode, "episode.yaml"), replace_once("levels/Level10]", "levels/Level10, levels/BrambleGate]"))
        edit(os.path.join(episode, "episode.yaml"),
             replace_once("pages: [templates/map/page_forest_ruin]",
                          "pages: [templates/map/page_forest_ruin, templates/map/page_forest_edge]"))
        # The story's pages on the levels after it move on by one with them, as the designer moves them.
        edit(os.path.join(copy, "LiveFeatures/journal/journal.yaml"),
             lambda text: re.sub(r"\{level: (\d+),", lambda m: "{level: %d," % (int(m[1]) + (int(m[1]) > 10)), text))
        with open(os.path.join(copy, "templates/map/page_forest_edge.yaml"), "w", encoding="utf-8") as f:
            f.write(PAGE)
        edit(os.path.join(copy, "LiveFeatures/lang/lang.yaml"),
             lambda text: text.rstrip("\n") + "\n" + "\n".join(TEXTS) + "\n")
        # The bundles are measured again, as after any content change, into a list of the copy's own.
        edit(os.path.join(copy, "LiveFeatures/config.json"), lambda text: text)
        subprocess.run([sys.executable, os.path.join(source, "tools/bake/bundle_config.py"), copy], check=True,
                       capture_output=True)

        check = subprocess.run([drive, "--data-dir", copy, "check"], capture_output=True, text=True, timeout=600)
        if check.returncode != 0:
            print("FAIL the check refused the added level and page:\n" + check.stdout + check.stderr)
            return 1
        script = [
            "progress normal 10",
            "wait \"The Forest's Edge\"",
            # The new level is the map's eleventh, open on its own page; the ruin's page is the one before.
            "wait Map/SafeArea/PrevPage",
            "frames 60",
        ]
        if screenshot:
            script.append(f"screenshot {screenshot}")
        # The ruin's page before it, every level of it won: its banner reads as cleared.
        script += ["tap Map/SafeArea/PrevPage", "frames 90", "wait \"The ruin is quiet again\""]
        run = subprocess.run([drive, "--data-dir", copy, "--language", "en", "--draw-every", "8", "script", "-"],
                             input="\n".join(script) + "\n", capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            print("FAIL the map did not show the added page:\n" + run.stdout[-4000:] + run.stderr[-2000:])
            return 1
        print("added_level: ok, the eleventh level stands on its episode's second page, under its title")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
