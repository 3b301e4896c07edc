"""Command-line pieces for the sound recipes (sox, festival, rubberband, lame).

Every sox call runs with -R so noise and dither are seeded the same each time:
the same recipe always gives the same file.
"""

RATE = "22050"


def sox(*args):
    return ["sox", "-R", *args]


def synth(out, seconds, *args, rate=RATE):
    """A mono 16-bit file made by sox's synth effect, then any further effects."""
    return sox("-n", "-r", rate, "-c", "1", "-b", "16", "{tmp}/" + out, "synth", str(seconds),
               *args)


def effect(src, out, *effects):
    return sox("{tmp}/" + src, "{tmp}/" + out, *effects)


def mix(out, *srcs):
    return sox("-m", *["{tmp}/" + s for s in srcs], "{tmp}/" + out)


def join(out, *srcs):
    return sox(*["{tmp}/" + s for s in srcs], "{tmp}/" + out)


def seamless(src, out, samples, fade):
    """A loop of `samples` from the start of src: its last `fade` samples are cross-faded
    (equal power: the noise keeps its level) into the ones just before its start, so the
    end runs on into the start as src itself runs on."""
    tmp = lambda f: "{tmp}/" + f  # noqa: E731
    return [sox(tmp(src), tmp("body-" + out), "trim", "%ds" % fade, "%ds" % (samples - fade)),
            sox(tmp(src), tmp("end-" + out), "trim", "%ds" % samples, "%ds" % fade,
                "fade", "q", "0", "%ds" % fade, "%ds" % fade),
            sox(tmp(src), tmp("start-" + out), "trim", "0", "%ds" % fade, "fade", "q", "%ds" % fade),
            sox("-m", "-v", "1", tmp("end-" + out), "-v", "1", tmp("start-" + out),
                tmp("join-" + out)),
            sox(tmp("body-" + out), tmp("join-" + out), tmp(out))]


def level(src, out, db, rate=RATE):
    """Peak-normalise: effects share one level, loops and music sit lower."""
    return sox("{tmp}/" + src, "-r", rate, "-c", "1", "-b", "16", "{tmp}/" + out, "gain", "-n",
               str(db))


# The game's voice: festival's HTS voice of a young woman, the clearest Debian offers.
VOICE = "cmu_us_slt_arctic_hts"
# Raised with the formants kept (rubberband): brighter and younger, without the
# squeaky vowels of a plain speed-up that no listener follows. A touch slower than
# festival speaks: clearer for small children, and the recogniser's margin.
VOICE_PITCH = 3
VOICE_TEMPO = 0.95
# A little presence, less boom: sounds nearer and friendlier on small speakers.
VOICE_EQ = ["highpass", "100", "equalizer", "3000", "1.2q", "+3"]


def speak(out, words, pitch=VOICE_PITCH, tempo=VOICE_TEMPO, eq=VOICE_EQ):
    """Steps that say `words` in the game's voice into {tmp}/out."""
    said, raised = "{tmp}/said-" + out, "{tmp}/raised-" + out
    text = words.replace("\\", " ").replace('"', " ")
    return [["festival", "--batch", "(voice_%s)" % VOICE,
             '(utt.save.wave (utt.synth (Utterance Text "%s")) "%s" \'riff)' % (text, said)],
            ["rubberband", "--quiet", "--fine", "--formant", "--pitch", str(pitch),
             "--tempo", str(tempo), said, raised],
            sox(raised, "-r", RATE, "-c", "1", "-b", "16", "{tmp}/" + out, *eq)]


def mp3(src, kbps=48):
    # Mono, fixed bit rate and no replay-gain scan: small files, same bytes every build.
    return ["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", str(kbps),
            "{tmp}/" + src, "{out}"]


def mp3_loop(src, kbps=64):
    """An MP3 whose LAME tag tells the decoder the encoder's delay and padding, which the
    game's players (SDL_mixer's mpg123, the browser) then cut: without it every loop
    would carry some 50 ms of near silence. At 48 kbit/s a frame is too small for the tag
    and lame leaves it out, so loops take 64."""
    return mp3(src, kbps)
