#!/usr/bin/env python3
"""Bakes an ABC score to a seamless Ogg loop: music.py SCORE.abc OUTPUT.ogg SOUNDFONT

The score names its loop length with a '%%loop-bars N' line and holds one pass of every
voice after its K: line. Each voice is written out three times and played; the loop is
cut from the second pass, so its start already carries the ring of the notes before it
and its end runs on into the same music: the seam is inaudible.
"""
import re
import subprocess
import sys
import tempfile
from fractions import Fraction
from pathlib import Path

RATE = 44100


def fail(score: Path, message: str):
    print(f"{score}: {message}", file=sys.stderr)
    sys.exit(1)


def loop_seconds(score: Path, header: list) -> float:
    fields = {}
    bars = None
    for line in header:
        if line.startswith("%%loop-bars"):
            bars = int(line.split()[1])
        elif re.match(r"^[A-Z]:", line):
            fields.setdefault(line[0], line[2:].strip())
    if bars is None:
        fail(score, "needs a '%%loop-bars N' line before K:")
    meter = fields.get("M")
    tempo = fields.get("Q")
    if not meter or not tempo or "=" not in tempo:
        fail(score, "needs M: and a Q: of the form 1/4=90")
    beat, per_minute = tempo.split("=")
    bar_length = Fraction(meter)
    seconds = bars * bar_length / Fraction(beat) * 60 / int(per_minute)
    # FluidSynth plays a file in blocks of 64 samples on a clock of whole milliseconds, so the notes of one pass
    # fall on the same samples as those of the next only when the pass lasts a whole number of both: 0.64 s at
    # 44.1 kHz. Any other length shifts the third pass against the second, and the loop clicks at its seam.
    if (seconds / Fraction(64, 100)).denominator != 1:
        fail(score, f"lasts {float(seconds):.3f} s; a loop must last a whole number of 0.64 s "
                    "(change the tempo or the number of bars)")
    return float(seconds)


def tripled(score: Path) -> tuple:
    lines = score.read_text().splitlines()
    key_index = next((i for i, line in enumerate(lines) if line.startswith("K:")), None)
    if key_index is None:
        fail(score, "has no K: line")
    header, body = lines[:key_index + 1], lines[key_index + 1:]
    voices, order = {}, []
    current = None
    for line in body:
        if line.startswith("V:"):
            current = line
            if current not in voices:
                voices[current] = []
                order.append(current)
        elif current is not None:
            voices[current].append(line)
        elif line.strip():
            fail(score, "music before the first V: line")
    text = header[:]
    for voice in order:
        music = [line for line in voices[voice] if line.strip()]
        text.append(voice)
        text.extend(music * 3)
    return header, "\n".join(text) + "\n"


def main() -> int:
    score, output, soundfont = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    header, text = tripled(score)
    seconds = loop_seconds(score, header)
    level = Path(__file__).with_name("level.py")
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        (work / "score.abc").write_text(text)
        subprocess.run(["abc2midi", "score.abc", "-o", "score.mid", "-quiet", "-silent"],
                       cwd=work, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(RATE),
                        "-F", "played.wav", soundfont, "score.mid"],
                       cwd=work, check=True, stdout=subprocess.DEVNULL)
        start = round(seconds * RATE)
        length = round(seconds * RATE)
        subprocess.run(["sox", "played.wav", "loop.wav", "trim", f"{start}s", f"{length}s"],
                       cwd=work, check=True)
        subprocess.run([sys.executable, str(level), str(work / "loop.wav"), str(output),
                        "music"], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
