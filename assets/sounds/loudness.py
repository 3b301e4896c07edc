#!/usr/bin/env python3
"""Loudness as ITU-R BS.1770 measures it (ffmpeg's ebur128 meter): the level the asset build
makes every sound to, and what the sound check holds it to.

  loudness.py whole TARGET CEILING IN WAV -- ENCODER...
      IN, gained into WAV, so that what ENCODER makes of WAV (its last argument) measures
      TARGET LUFS over the whole (the voices); a limiter holds the peaks under CEILING dBFS
  loudness.py loudest TARGET IN WAV -- ENCODER...
      the same with the loudest 400 ms at TARGET LUFS (effects: a tap is too short for
      the whole to be gated)
  loudness.py measure FILE...
      whole, loudest 400 ms and true peak of each file

The loudest 400 ms is the meter's momentary loudness at its highest; a sound shorter than
that window is measured in 400 ms, silence after it. The encoded file is what is measured:
an MP3 encoder's low-pass takes up to a loudness unit off a voice.
"""

import re
import subprocess
import sys

WINDOW = 0.4
# Within this of the target a sound is done (the meter reads tenths); the encoder and the
# limiter take a few rounds.
CLOSE_ENOUGH = 0.1
ROUNDS = 6


def _ffmpeg(argv):
    r = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-nostdin", *argv],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("ffmpeg %s failed:\n%s" % (" ".join(argv),
                                                      r.stderr.decode(errors="replace")))
    return r.stderr.decode(errors="replace")


def measure(path):
    """{"whole": integrated LUFS, "loudest": loudest 400 ms in LUFS, "peak": true peak dBFS}"""
    log = _ffmpeg(["-i", path, "-af",
                   "apad=whole_dur=%s,ebur128=peak=true:framelog=info" % WINDOW, "-f", "null",
                   "-"])
    summary = log[log.rindex("Summary:"):]
    whole = float(re.search(r"I:\s*(-?[\d.]+|-inf) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s*(-?[\d.]+|-inf) dBFS", summary).group(1))
    moments = [float(m) for m in re.findall(r"\bM:\s*(-?[\d.]+)", log[:log.rindex("Summary:")])]
    return {"whole": whole, "loudest": max(moments) if moments else float("-inf"), "peak": peak}


def _gain(src, out, db, ceiling=None):
    chain = "volume=%.3fdB" % db
    if ceiling is not None:
        # level=false: the limiter only holds the peaks down, it adds no gain of its own
        chain += ",alimiter=limit=%.4f:attack=5:release=50:level=false" % (10 ** (ceiling / 20))
    _ffmpeg(["-y", "-i", src, "-af", chain, "-c:a", "pcm_s16le", "-fflags", "+bitexact",
             "-flags:a", "+bitexact", out])


def make(kind, target, src, wav, encoder, ceiling=None):
    """WAV from SRC by a gain (and the limiter), mended round by round by what the encoder's
    file measures; where no round lands within CLOSE_ENOUGH the nearest one is kept."""
    def encode(db):
        _gain(src, wav, db, ceiling)
        r = subprocess.run(encoder, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if r.returncode != 0:
            raise RuntimeError("%s failed:\n%s" % (" ".join(encoder),
                                                    r.stderr.decode(errors="replace")))
        return target - measure(encoder[-1])[kind]

    db = target - measure(src)[kind]
    best = None
    for _ in range(ROUNDS):
        off = encode(db)
        if best is None or abs(off) < abs(best[1]):
            best = (db, off)
        if abs(off) <= CLOSE_ENOUGH:
            return
        db += off
    encode(best[0])


def main(argv):
    if "--" in argv:
        at = argv.index("--")
        args, encoder = argv[1:at], argv[at + 1:]
        if len(args) == 5 and args[0] == "whole" and encoder:
            return make("whole", float(args[1]), args[3], args[4], encoder, float(args[2]))
        if len(args) == 4 and args[0] == "loudest" and encoder:
            return make("loudest", float(args[1]), args[2], args[3], encoder)
    elif len(argv) >= 3 and argv[1] == "measure":
        for path in argv[2:]:
            m = measure(path)
            print("%-40s whole %6.1f LUFS  loudest 400 ms %6.1f LUFS  true peak %5.1f dBFS"
                  % (path, m["whole"], m["loudest"], m["peak"]))
        return
    sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
