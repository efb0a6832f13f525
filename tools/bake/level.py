#!/usr/bin/env python3
"""Levels a WAV and encodes it as Ogg Vorbis: level.py INPUT OUTPUT.ogg (music|sfx)

sox has no loudness meter, so loudness is approximated by RMS: the whole file's for
music, the loudest 50 ms window's for effects (short sounds would read quiet over
their silent tails). The gain also keeps the peak under the ceiling, so nothing clips.
"""
import re
import subprocess
import sys
from pathlib import Path

TARGETS = {
    # kind: (RMS target in dBFS, which RMS figure, peak ceiling in dBFS)
    "music": (-17.0, "RMS lev dB", -1.5),
    "sfx": (-15.0, "RMS Pk dB", -1.5),
}


def figures_of(path: Path, *effects: str) -> dict:
    result = subprocess.run(["sox", str(path), "-n", *effects, "stats"],
                            capture_output=True, text=True, check=True)
    figures = {}
    for line in result.stderr.splitlines():
        # The first figure of a line is the only one for mono, the "Overall" one for more channels.
        match = re.match(r"^(.+?)\s{2,}(-?[\d.]+|-inf)(\s+\S+)*\s*$", line)
        if match:
            figures[match.group(1).strip()] = float(match.group(2))
    return figures


def stats(path: Path) -> dict:
    """The figures of the mono mix, except the peak, which is the loudest channel's: one side of a
    stereo mix can peak higher than the mix of both shows."""
    figures = figures_of(path, "remix", "-")
    figures["Pk lev dB"] = figures_of(path)["Pk lev dB"]
    return figures


def main() -> int:
    source, output, kind = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    rms_target, rms_key, ceiling = TARGETS[kind]
    figures = stats(source)
    peak = figures["Pk lev dB"]
    rms = max(figures[rms_key], figures["RMS lev dB"])
    if peak == float("-inf"):
        print(f"{source}: silent", file=sys.stderr)
        return 1
    gain = min(rms_target - rms, ceiling - peak)
    output.parent.mkdir(parents=True, exist_ok=True)
    temporary = output.with_suffix(".tmp.ogg")
    # Vorbis can overshoot the source's peak a little, so measure the result and retry lower.
    for _ in range(4):
        subprocess.run(["sox", str(source), "-C", "5", str(temporary), "gain", f"{gain:.2f}"],
                       check=True)
        overshoot = stats(temporary)["Pk lev dB"] - ceiling
        if overshoot <= 0:
            break
        gain -= overshoot + 0.1
    temporary.replace(output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
