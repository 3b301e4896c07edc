"""Recipes of every sound. Each is made to a loudness (ITU-R BS.1770, loudness.py): the
praises and the title's calls all at VOICE over their whole; every effect with its loudest
400 ms at FX, and the cleaning loops at LOOP (they run under the chimes and praises), so
that nothing a child hears is louder than the praise. The music is as it was made."""

import hashlib
import os

from lib_sound import effect, level, mix, mp3, mp3_loop, seamless, speak, synth
from registry import sound

# LUFS. Effects stay 4 LU under the praise: 3 by design, and room for the MP3 encoder.
VOICE, FX, LOOP = -18, -22, -25
# The voices' peaks, held down by a limiter where the gain to VOICE would raise them above.
VOICE_CEILING = -1.5
# Peak levels the sounds are made at before their loudness is set.
FX_PEAK, LOOP_PEAK, VOICE_PEAK = -3, -6, -2

_LOUDNESS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "loudness.py")
# the hash makes a change of the meter or the limiter redo every sound
_LOUDNESS_HASH = hashlib.sha256(open(_LOUDNESS, "rb").read()).hexdigest()[:16]


def made_to(kind, lufs, src, encoder, ceiling=None):
    """The step that gains `src` into the encoder's input so that its file measures `lufs`
    (kind "whole" or "loudest")."""
    levels = [kind, str(lufs)] + ([str(ceiling)] if ceiling is not None else [])
    return ["env", "LOUDNESS=" + _LOUDNESS_HASH, "python3", _LOUDNESS, *levels, "{tmp}/" + src,
            encoder[-2], "--", *encoder]


def voice_file(src):
    return made_to("whole", VOICE, src, mp3("fin.wav"), VOICE_CEILING)


def fx(name, what, steps, group="sfx"):
    sound(name, what, steps + [level("raw.wav", "lev.wav", FX_PEAK),
                               made_to("loudest", FX, "lev.wav", mp3("fin.wav"))], group)


# ---- taps and moves --------------------------------------------------------

fx("ButtonTapSFX.mp3", "soft bubbly pop of a menu or top button", [
    synth("raw.wav", 0.11, "sine", "1300-520", "fade", "q", "0.002", "0.11", "0.08")])

fx("ToolTapSFX.mp3", "wooden tock when a tool or a room button is picked", [
    synth("a.wav", 0.16, "pluck", "520", "fade", "0", "0.16", "0.12"),
    synth("b.wav", 0.16, "sine", "390-260", "fade", "0", "0.16", "0.14"),
    mix("raw.wav", "a.wav", "b.wav")])

fx("EntrySFX.mp3", "rising whoosh of a tool sliding in", [
    synth("a.wav", 0.5, "pinknoise", "sinc", "400-3500", "fade", "q", "0.25", "0.5", "0.2"),
    synth("b.wav", 0.5, "sine", "260-780", "fade", "q", "0.2", "0.5", "0.25", "vol", "0.35"),
    mix("raw.wav", "a.wav", "b.wav")])

fx("ExitSFX.mp3", "falling whoosh of a tool sliding out", [
    synth("a.wav", 0.5, "pinknoise", "sinc", "400-3000", "fade", "q", "0.15", "0.5", "0.3"),
    synth("b.wav", 0.5, "sine", "760-240", "fade", "q", "0.15", "0.5", "0.3", "vol", "0.35"),
    mix("raw.wav", "a.wav", "b.wav")])

fx("ZoomSFX.mp3", "springy boing of a close-up popping open or shut", [
    synth("raw.wav", 0.42, "sine", "220-990", "synth", "0.42", "sine", "fmod", "18",
          "fade", "q", "0.01", "0.42", "0.15")])

fx("BathRoom_PutDown.mp3", "soft thud and rattle of rubbish dropping into the bin", [
    synth("a.wav", 0.25, "sine", "190-70", "fade", "q", "0.003", "0.25", "0.2"),
    synth("b.wav", 0.25, "brownnoise", "sinc", "200-2500", "fade", "q", "0.003", "0.25", "0.22"),
    mix("raw.wav", "a.wav", "b.wav")])


# ---- the two chimes of a finished spot --------------------------------------

fx("PSnd1.mp3", "bright three-note chime going up: a spot is done", [
    synth("a.wav", 0.9, "pluck", "C6", "fade", "l", "0.004", "0.9", "0.85"),
    synth("b.wav", 0.9, "pluck", "E6", "fade", "l", "0.004", "0.9", "0.85", "pad", "0.09", "0"),
    synth("c.wav", 0.9, "pluck", "G6", "fade", "l", "0.004", "0.9", "0.85", "pad", "0.18", "0"),
    synth("d.wav", 0.9, "sine", "C7", "fade", "l", "0.004", "0.9", "0.85", "vol", "0.3",
          "pad", "0.18", "0"),
    mix("raw.wav", "a.wav", "b.wav", "c.wav", "d.wav")])

fx("PSnd2.mp3", "sparkly two-note ding-dong with a glint: a spot is done", [
    synth("a.wav", 1.0, "sine", "G6", "fade", "l", "0.003", "1.0", "0.95"),
    synth("b.wav", 1.0, "sine", "E6", "fade", "l", "0.003", "1.0", "0.95", "pad", "0.14", "0"),
    synth("c.wav", 0.5, "sine", "2637", "fade", "l", "0.002", "0.5", "0.45", "vol", "0.3"),
    mix("raw.wav", "a.wav", "b.wav", "c.wav")])


# ---- cleaning loops ------------------------------------------------------------
# Every loop is a whole number of strokes, its ends cross-faded into each other, and
# encoded with the encoder's delay and padding noted so players cut them: no gap, dip
# or click each time it comes round.

# Made at the window's mixing rate, so SDL_mixer plays them as decoded: resampling a
# sound, it bends the last sample towards silence and, of many lengths, drops the last
# 512 samples: a tick or a skip at every join. The seam test decodes through SDL_mixer.
LOOP_RATE = "44100"
LOOP_SAMPLES = 90000  # 2.04 s


def loop(name, what, noise, band, strokes, depth):
    seconds = LOOP_SAMPLES / int(LOOP_RATE)
    pre, fade = 0.5, 0.1
    # a settled stretch (filters warmed up) of the loop and a fade's length more
    made = seconds + fade + 2 * pre
    rate = strokes / seconds
    # the loop starts on a stroke's crest, where the level stands still: both sides of
    # the join are then equally loud
    phase = 100 * ((0.25 - rate * (pre + fade)) % 1)
    steps = [synth("n.wav", made, noise, "sinc", band, "synth", str(made), "sine", "amod",
                   repr(rate), str(depth), "%.3f" % phase, rate=LOOP_RATE),
             effect("n.wav", "s.wav", "trim", str(pre)),
             *seamless("s.wav", "raw.wav", LOOP_SAMPLES, int(fade * int(LOOP_RATE)))]
    sound(name, what, steps + [level("raw.wav", "lev.wav", LOOP_PEAK, LOOP_RATE),
                               made_to("loudest", LOOP, "lev.wav", mp3_loop("fin.wav"))], "loops")


loop("BathRoom_BroomSnd.mp3", "swish-swish of brushing and sweeping, loops seamlessly",
     "pinknoise", "600-5000", 8, 40)
loop("BathRoom_MopSnd.mp3", "wet slosh of mopping and painting, loops seamlessly",
     "brownnoise", "150-1800", 3, 30)
loop("BathRoom_TowelRubSnd.mp3", "quick rub-rub of a towel, loops seamlessly",
     "pinknoise", "900-3000", 10, 45)
loop("HV_TowelSnd.mp3", "soft wipe-wipe of a cloth, loops seamlessly",
     "pinknoise", "700-2600", 6, 40)
loop("BathRoom_WritingSnd.mp3", "scritch-scratch of a stiff little brush, loops seamlessly",
     "whitenoise", "2000-7000", 14, 60)

fx("BathRoom_SpraySnd.mp3", "psssht of the spray can", [
    synth("raw.wav", 0.8, "whitenoise", "sinc", "3000-9000", "fade", "q", "0.04", "0.8",
          "0.25")])

fx("WashingMachineSfx.mp3", "washing machine filling, humming and sloshing for about 4 s", [
    synth("a.wav", 4.2, "brownnoise", "sinc", "-600",
          "synth", "4.2", "sine", "amod", "2", "50"),
    synth("b.wav", 4.2, "sine", "55", "sine", "mix", "110", "vol", "0.5"),
    synth("c.wav", 4.2, "pinknoise", "sinc", "800-3000", "synth", "4.2", "sine", "amod", "6",
          "70", "vol", "0.25"),
    mix("m.wav", "a.wav", "b.wav", "c.wav"),
    effect("m.wav", "raw.wav", "fade", "q", "0.4", "4.2", "0.6")])


# ---- voices ---------------------------------------------------------------------

# The breath in "So, clean!" keeps the k of "clean" from being heard as a p.
PRAISES = ["Great job!", "Well done!", "Super!", "Awesome!", "Fantastic!", "Yay! So, clean!"]
for i, words in enumerate(PRAISES, 1):
    sound("ExpVacNo%d.mp3" % i, 'cheerful voice: "%s"' % words, [
        *speak("v.wav", words),
        effect("v.wav", "raw.wav", "pad", "0.03", "0.1"),
        level("raw.wav", "lev.wav", VOICE_PEAK), voice_file("lev.wav")], "voices")

sound("MS_Title.mp3", 'happy voice calling the title: "Tidy Up!"', [
    *speak("v.wav", "Tidy up!"),
    synth("s.wav", 0.8, "pluck", "G6", "fade", "l", "0.004", "0.8", "0.75", "pad", "0.55", "0",
          "vol", "0.4"),
    mix("raw.wav", "v.wav", "s.wav"),
    level("raw.wav", "lev.wav", VOICE_PEAK), voice_file("lev.wav")], "voices")

sound("MS_Title1.mp3", 'the same voice, higher and bouncy: "Tidy, up!"', [
    *speak("v.wav", "Tidy, up!", pitch=5, tempo=0.9),
    effect("v.wav", "raw.wav", "pad", "0.03", "0.1"),
    level("raw.wav", "lev.wav", VOICE_PEAK), voice_file("lev.wav")], "voices")


# ---- music ----------------------------------------------------------------------------

_TUNE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tune.py")
_TUNE_HASH = hashlib.sha256(open(_TUNE, "rb").read()).hexdigest()[:16]
sound("BGSound.mp3", "gentle looping marimba tune over soft chords, 40 s", [
    # the hash makes a change of the tune redo the file
    ["env", "TUNE=" + _TUNE_HASH, "python3", _TUNE, "{tmp}/raw.wav"],
    level("raw.wav", "lev.wav", -4), mp3("lev.wav", 64)], "music")
