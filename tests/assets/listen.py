"""Hearing the built sounds the way the game and a listener get them: MP3s decoded
gaplessly (mpg123, the decoder behind the window's SDL_mixer), speech run through
an off-the-shelf recogniser (pocketsphinx with its en-us model), and the figures
that tell a loop's seam and a voice's brightness."""

import array
import cmath
import concurrent.futures
import math
import os
import re
import subprocess
import wave

MODEL = "/usr/share/pocketsphinx/model/en-us"


def run(argv):
    r = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s failed:\n%s" % (" ".join(argv), r.stderr.decode(errors="replace")))
    return r.stdout.decode(errors="replace")


def read_wav(path):
    """(samples of the first channel as ints, rate)"""
    with wave.open(path) as w:
        if w.getsampwidth() != 2:
            raise ValueError("%s: not 16-bit" % path)
        pcm = array.array("h", w.readframes(w.getnframes()))
        return pcm[::w.getnchannels()], w.getframerate()


def decode(mp3, wav):
    """Decodes as the game's players do: encoder delay and padding cut by the LAME tag."""
    run(["mpg123", "--quiet", "--gapless", "-w", wav, mp3])


def words_heard(wavs, tmp):
    """What the recogniser makes of each speech file: a list of word lists."""
    def one(i_path):
        i, path = i_path
        low = os.path.join(tmp, "heard%d.wav" % i)
        run(["sox", "-R", path, "-r", "16000", "-c", "1", "-b", "16", low])
        text = run(["pocketsphinx_continuous", "-infile", low, "-logfn", os.devnull,
                    "-hmm", MODEL + "/en-us", "-lm", MODEL + "/en-us.lm.bin",
                    "-dict", MODEL + "/cmudict-en-us.dict"])
        return text.split()
    # one recogniser a file, side by side: the model load is most of the time
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
        return list(pool.map(one, enumerate(wavs)))


def words_of(line):
    return re.findall(r"[a-z']+", line.lower())


def _sounds():
    """word -> its pronunciations in the recogniser's dictionary"""
    if not hasattr(_sounds, "table"):
        table = {}
        with open(MODEL + "/cmudict-en-us.dict") as f:
            for ln in f:
                word, *phones = ln.split()
                table.setdefault(re.sub(r"\(\d+\)$", "", word), set()).add(" ".join(phones))
        _sounds.table = table
    return _sounds.table


def understood(line, heard):
    """The recogniser understood a line when every word of it is among the words heard. A
    word that sounds the same counts ("yea" for "yay"): it cannot know the spelling meant."""
    sounds = _sounds()
    heard_sounds = set().union(*(sounds.get(w, set()) for w in heard)) if heard else set()
    return all(w in heard or sounds.get(w, set()) & heard_sounds for w in words_of(line))


def db(samples):
    rms = math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))
    return 20 * math.log10(max(rms, 1e-9) / 32768)


def seam(samples, rate, ms=20):
    """Figures of the join of a loop: the level of its first and last `ms` (dBFS), and the
    step from the last sample to the first next to the steps inside the file (the 99.9th
    percentile of |x[n+1] - x[n]|), so a click shows as a ratio well above 1."""
    n = int(rate * ms / 1000)
    steps = sorted(abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1))
    typical = steps[int(len(steps) * 0.999)] or 1
    jump = abs(samples[0] - samples[-1])
    return {"head_db": db(samples[:n]), "tail_db": db(samples[-n:]), "jump": jump,
            "jump_ratio": jump / typical}


# ---- brightness figures of a voice ------------------------------------------------

def _fft(x):
    n = len(x)
    if n == 1:
        return x
    even, odd = _fft(x[0::2]), _fft(x[1::2])
    tw = [cmath.exp(-2j * math.pi * k / n) * odd[k] for k in range(n // 2)]
    return [even[k] + tw[k] for k in range(n // 2)] + [even[k] - tw[k] for k in range(n // 2)]


def centroid(samples, rate, size=512):
    """Spectral centroid (Hz) of the louder frames: higher sounds brighter."""
    loud = db(samples) - 15
    total = weight = 0.0
    for start in range(0, len(samples) - size, size):
        frame = samples[start:start + size]
        if db(frame) < loud:
            continue
        win = [frame[i] * (0.5 - 0.5 * math.cos(2 * math.pi * i / size)) for i in range(size)]
        bins = _fft([complex(v) for v in win])[:size // 2]
        for k, c in enumerate(bins):
            m = abs(c)
            total += m * k * rate / size
            weight += m
    return total / weight if weight else 0.0


def pitch_track(samples, rate, lo=80, hi=500):
    """F0 (Hz) of each voiced 40 ms frame, by normalised autocorrelation at 8 kHz."""
    step = max(1, rate // 8000)
    x = samples[::step]
    r = rate / step
    size = int(0.04 * r)
    loud = db(x) - 20
    f0 = []
    for start in range(0, len(x) - 2 * size, size // 2):
        frame = x[start:start + 2 * size]
        if db(frame[:size]) < loud:
            continue
        e0 = sum(v * v for v in frame[:size]) or 1
        best, lag = 0.0, 0
        for k in range(int(r / hi), int(r / lo)):
            c = sum(frame[i] * frame[i + k] for i in range(size))
            ek = sum(v * v for v in frame[k:k + size]) or 1
            c /= math.sqrt(e0 * ek)
            if c > best:
                best, lag = c, k
        if best > 0.6:
            f0.append(r / lag)
    return f0


def median(values):
    v = sorted(values)
    return v[len(v) // 2] if v else 0.0
