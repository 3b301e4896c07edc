"""Command-line pieces for the sound recipes (sox, espeak-ng, lame).

Every sox call runs with -R so noise and dither are seeded the same each time:
the same recipe always gives the same file.
"""

RATE = "22050"


def sox(*args):
    return ["sox", "-R", *args]


def synth(out, seconds, *args):
    """A mono 16-bit file made by sox's synth effect, then any further effects."""
    return sox("-n", "-r", RATE, "-c", "1", "-b", "16", "{tmp}/" + out, "synth", str(seconds),
               *args)


def effect(src, out, *effects):
    return sox("{tmp}/" + src, "{tmp}/" + out, *effects)


def mix(out, *srcs):
    return sox("-m", *["{tmp}/" + s for s in srcs], "{tmp}/" + out)


def join(out, *srcs):
    return sox(*["{tmp}/" + s for s in srcs], "{tmp}/" + out)


def level(src, out, db):
    """Peak-normalise: effects share one level, loops and music sit lower."""
    return sox("{tmp}/" + src, "-r", RATE, "-c", "1", "-b", "16", "{tmp}/" + out, "gain", "-n",
               str(db))


def speak(out, words, voice="en-us+f4", speed=150, pitch=75):
    return ["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", "{tmp}/" + out,
            words]


def mp3(src, kbps=48):
    # Mono, fixed bit rate and no replay-gain scan: small files, same bytes every build.
    return ["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", str(kbps),
            "{tmp}/" + src, "{out}"]
