#!/usr/bin/env python3
"""Writes the embedded wavetables: one period of a waveform per WAV file.

Run from anywhere (Python 3 standard library only):

    python3 tools/wavetables/generate_wavetables.py [output folder]

The output folder defaults to resources/Wavetables of this repository. The output is the same
on every run, so a diff of resources/Wavetables shows real changes only.

Every table is built the same way:
1. a recipe gives the harmonics of one period, either directly (additive: amplitude and phase
   per harmonic) or as a time-domain shape whose Fourier series is cut after a set harmonic;
   cut series are smoothed with Lanczos factors so the cut leaves no ringing;
2. the period is shifted so it starts on its gentlest zero crossing: sample 0 is 0 and the
   last sample lies one step before it, so the wrap from the last sample to the first is an
   ordinary step of the waveform. The library reads a table past its end as silence and
   starts its resampler from silence; both meet a value of 0 there;
3. the level is set to an RMS of 0.25, or lower where the peak would pass 0.97. The library
   scales each table by 1 - RMS, so equal RMS here gives equal loudness there.

Format: mono, 24-bit PCM, 48 kHz, 2048 frames (the rate only sets how finely the library
resamples the period; the voice plays every table as one cycle of the note).
"""

import cmath
import math
import os
import struct
import sys
import wave

FRAMES = 2048
SAMPLE_RATE = 48000
TARGET_RMS = 0.25
PEAK_LIMIT = 0.97
SHAPE_POINTS = 4096
TWO_PI = 2.0 * math.pi


# --- Spectra: dict harmonic number -> complex coefficient c, the period being
# --- x(t) = sum over k of Re(c_k * exp(i 2 pi k t)), t in [0, 1).

def sine_partial(amplitude, phase=0.0):
    """Coefficient of amplitude * sin(2 pi k t + phase)."""
    return amplitude * cmath.exp(1j * (phase - math.pi / 2))


def lanczos(k, top):
    x = math.pi * k / (top + 1)
    return math.sin(x) / x


def additive(partials):
    """partials: iterable of (harmonic, amplitude[, phase]) summed as sines."""
    spectrum = {}
    for entry in partials:
        k, amplitude = entry[0], entry[1]
        phase = entry[2] if len(entry) > 2 else 0.0
        if amplitude:
            spectrum[k] = spectrum.get(k, 0) + sine_partial(amplitude, phase)
    return spectrum


def mix(*weighted):
    spectrum = {}
    for weight, part in weighted:
        for k, c in part.items():
            spectrum[k] = spectrum.get(k, 0) + weight * c
    return spectrum


def shaped(shape, top, smooth=True):
    """The Fourier series of a time-domain shape over one period, cut after harmonic top."""
    values = [shape(m / SHAPE_POINTS) for m in range(SHAPE_POINTS)]
    spectrum = {}
    for k in range(1, top + 1):
        step = cmath.exp(-1j * TWO_PI * k / SHAPE_POINTS)
        turn = 1.0
        total = 0j
        for v in values:
            total += v * turn
            turn *= step
        c = 2.0 * total / SHAPE_POINTS
        spectrum[k] = c * (lanczos(k, top) if smooth else 1.0)
    return spectrum


def series(amplitude_of, top, smooth=True, phase_of=None):
    """Sines with amplitude amplitude_of(k) (and phase phase_of(k)) for k = 1 .. top."""
    partials = []
    for k in range(1, top + 1):
        a = amplitude_of(k) * (lanczos(k, top) if smooth else 1.0)
        partials.append((k, a, phase_of(k) if phase_of else 0.0))
    return additive(partials)


def saw(top, tilt=1.0):
    return series(lambda k: 1.0 / k ** tilt, top)


def square(top):
    return series(lambda k: 1.0 / k if k % 2 else 0.0, top)


def triangle(top):
    return series(lambda k: (1.0 if k % 4 == 1 else -1.0) / (k * k) if k % 2 else 0.0, top)


def pulse(width, top):
    return series(lambda k: math.sin(math.pi * k * width) / k, top, phase_of=lambda k: math.pi / 2)


def plucked(position, top, brightness=1.0):
    """An ideal string plucked at position (0..0.5 of its length): 1/k^2 shaped by the comb
    of the plucking point; brightness below 1 damps the high partials as a finger would."""
    return series(lambda k: math.sin(math.pi * k * position) / (k * k) * brightness ** (k - 1), top)


def formant(source_tilt, peaks, top, floor=0.08):
    """A saw-like source through resonances: peaks are (harmonic, width, gain)."""
    def amplitude(k):
        body = floor + sum(g * math.exp(-0.5 * ((k - centre) / width) ** 2) for centre, width, g in peaks)
        return body / k ** source_tilt
    return series(amplitude, top)


def resonant_lowpass(source, cutoff, resonance, order=2):
    """Gain of a low-pass with a resonant bump at cutoff (in harmonics) on every partial."""
    filtered = {}
    for k, c in source.items():
        r = k / cutoff
        rolloff = 1.0 / math.sqrt(1.0 + r ** (2 * order))
        bump = 1.0 + resonance * math.exp(-0.5 * ((k - cutoff) / (0.12 * cutoff + 0.6)) ** 2)
        filtered[k] = c * rolloff * bump
    return filtered


def drawbars(levels):
    """Organ drawbars 8', 4', 2 2/3', 2', 1 3/5', 1 1/3', 1' on harmonics 1, 2, 3, 4, 5, 6, 8;
    each drawbar step is 3 dB, 0 is silent."""
    harmonics = (1, 2, 3, 4, 5, 6, 8)
    return additive((h, 10 ** ((n - 8) * 3 / 20) if n else 0.0) for h, n in zip(harmonics, levels))


def ranks(pairs):
    """Pipe ranks as (harmonic, level); each rank a principal pipe with a little 2nd and 3rd."""
    partials = []
    for h, level in pairs:
        partials += [(h, level), (2 * h, 0.18 * level), (3 * h, 0.07 * level)]
    return additive(p for p in partials if p[0] <= 64)


def lcg(seed):
    state = seed
    while True:
        state = (1103515245 * state + 12345) % 2 ** 31
        yield state / 2 ** 31


def random_spectrum(seed, top, tilt):
    rand = lcg(seed)
    return additive((k, (0.25 + next(rand)) / k ** tilt, TWO_PI * next(rand)) for k in range(1, top + 1))


def schroeder(top):
    """Equal harmonics with phases that spread their energy evenly over the period."""
    return additive((k, 1.0, math.pi * k * (k - 1) / top) for k in range(1, top + 1))


def ramp(t):
    return 1.0 - 2.0 * t


def clip(x, limit=1.0):
    return max(-limit, min(limit, x))


def fold(x):
    """Wave folder: reflects everything beyond +-1 back into range."""
    x = (x + 1.0) % 4.0
    return (x if x < 2.0 else 4.0 - x) - 1.0


def tri(t):
    """Triangle from -1 at t = 0 up to 1 at t = 0.5 and back."""
    return 1.0 - 4.0 * abs(t - 0.5)


RECIPES = {
    # Basics: the classic shapes, band-limited.
    "Basics - ARP": lambda: mix((0.7, saw(48)), (0.45, square(47))),
    "Basics - Detuned ARP": lambda: series(lambda k: abs(math.cos(math.pi * k / 7.0)) / k, 48),
    "Basics - DingwallA": lambda: plucked(0.2, 40, 0.97),
    "Basics - DingwallB": lambda: plucked(0.14, 48, 0.985),
    "Basics - DingwallE": lambda: plucked(0.27, 36, 0.95),
    "Basics - Fair Square": lambda: square(23),
    "Basics - First": lambda: saw(16, 1.2),
    "Basics - Retro": lambda: pulse(0.125, 48),
    "Basics - SAW 2": lambda: saw(28),
    "Basics - SQR": lambda: square(63),
    "Basics - Saw": lambda: saw(48),
    "Basics - Sine": lambda: additive([(1, 1.0)]),
    "Basics - Square": lambda: square(39),
    "Basics - TRI": lambda: triangle(31),
    # Buzzy: dense, bright spectra.
    "Buzzy - Buzz": lambda: series(lambda k: 1.0 / math.sqrt(k), 48, phase_of=lambda k: math.pi / 2),
    "Buzzy - Checks Out": lambda: pulse(0.2, 56),
    "Buzzy - Fattie Pattie": lambda: shaped(lambda t: math.tanh(2.5 * (ramp(t) + (1 if t < 0.5 else -1))), 40),
    "Buzzy - Flat": lambda: schroeder(40),
    "Buzzy - Spiky": lambda: series(lambda k: 1.0, 40, phase_of=lambda k: math.pi / 2),
    "Buzzy - Triaj": lambda: shaped(lambda t: fold(2.6 * tri(t)), 48),
    # Classics: analogue and FM staples.
    "Classics - Another Saw": lambda: saw(40, 1.1),
    "Classics - Bass Boy": lambda: resonant_lowpass(saw(32), 6.0, 0.8),
    "Classics - Its a Prophet": lambda: resonant_lowpass(mix((0.6, saw(48)), (0.5, pulse(0.35, 48))), 10.0, 1.2),
    "Classics - OP Vibes": lambda: shaped(lambda t: math.sin(TWO_PI * t + 1.8 * math.sin(TWO_PI * t)), 24, False),
    "Classics - Octaves": lambda: additive([(1, 1.0), (2, 0.6), (4, 0.4), (8, 0.25), (16, 0.14), (32, 0.07)]),
    "Classics - Res His": lambda: resonant_lowpass(saw(48), 14.0, 3.0),
    "Classics - Rich": lambda: mix((0.5, saw(48)), (0.35, pulse(0.3, 48)), (0.3, square(47))),
    "Classics - Sined Harm": lambda: additive([(1, 1.0), (2, 0.3), (3, 0.18), (5, 0.06)]),
    "Classics - Sined up": lambda: shaped(lambda t: math.sin(math.pi * math.sin(TWO_PI * t) * 0.75), 16, False),
    "Classics - Super Mooj": lambda: resonant_lowpass(saw(40), 5.0, 0.5, order=4),
    # Hammond: drawbar registrations (8' 4' 2 2/3' 2' 1 3/5' 1 1/3' 1').
    "Hammond - Hammond 5": lambda: drawbars((8, 8, 0, 0, 0, 0, 0)),
    "Hammond - Hammond 6": lambda: drawbars((8, 8, 8, 0, 0, 0, 0)),
    "Hammond - Hammond 7": lambda: drawbars((8, 6, 8, 4, 0, 0, 0)),
    "Hammond - Hammond 8": lambda: drawbars((8, 8, 8, 8, 0, 0, 0)),
    "Hammond - Hammond 9": lambda: drawbars((8, 4, 6, 0, 0, 4, 0)),
    "Hammond - Hammond 10": lambda: drawbars((8, 8, 8, 8, 8, 8, 8)),
    "Hammond - Hammond 11": lambda: drawbars((6, 8, 8, 6, 0, 0, 0)),
    "Hammond - Hammond 12": lambda: drawbars((8, 3, 8, 0, 0, 0, 6)),
    "Hammond - Hammond 13": lambda: drawbars((8, 0, 0, 8, 0, 0, 8)),
    "Hammond - Hammond 14": lambda: drawbars((8, 8, 6, 8, 0, 6, 8)),
    "Hammond - Hammond 15": lambda: drawbars((8, 5, 0, 3, 5, 0, 4)),
    "Hammond - Hammond 16": lambda: drawbars((6, 6, 8, 8, 4, 0, 0)),
    "Hammond - Hammond 17": lambda: drawbars((8, 2, 4, 6, 8, 4, 2)),
    # Middy: a bright source through vowel- and reed-like resonances in the mids.
    "Middy - Cuts Through": lambda: formant(0.7, [(7, 2.0, 1.6)], 48),
    "Middy - Ducky": lambda: formant(0.8, [(5, 1.2, 1.4), (13, 2.0, 0.9)], 48),
    "Middy - Intimate": lambda: formant(1.2, [(3, 1.0, 1.0), (7, 1.5, 0.35)], 32),
    "Middy - Knife": lambda: formant(0.5, [(11, 1.3, 1.8)], 48),
    "Middy - Knit and Grit": lambda: mix((1.0, formant(0.7, [(7, 1.5, 1.5)], 48)), (0.2, random_spectrum(7, 48, 0.8))),
    "Middy - Mellow": lambda: formant(1.3, [(2, 0.8, 0.8), (4, 1.0, 0.5)], 24),
    "Middy - Nasal": lambda: formant(0.7, [(7, 1.0, 1.3), (15, 2.0, 0.8)], 48, floor=0.03),
    "Middy - Oboe": lambda: formant(0.6, [(3, 1.0, 1.6), (5, 1.4, 1.0)], 40, floor=0.05),
    "Middy - Slingy": lambda: formant(0.7, [(4, 0.9, 1.2), (10, 1.5, 1.0)], 48),
    "Middy - Vibration": lambda: mix((1.0, formant(0.6, [(6, 1.0, 1.4), (12, 1.0, 0.8)], 48)), (0.25, square(47))),
    # Organ: pipe and reed registers.
    "Organ - Basics Organ": lambda: ranks([(1, 1.0), (2, 0.6), (4, 0.35)]),
    "Organ - Basics Organ 2": lambda: ranks([(1, 1.0), (2, 0.7), (3, 0.4), (4, 0.4), (8, 0.2)]),
    "Organ - Cheap Organ": lambda: mix((1.0, square(31)), (0.4, additive([(2, 0.5), (4, 0.25)]))),
    "Organ - Church": lambda: ranks([(1, 1.0), (2, 0.8), (3, 0.5), (4, 0.6), (6, 0.35), (8, 0.3), (12, 0.2), (16, 0.15)]),
    "Organ - Harmonium": lambda: formant(1.0, [(3, 1.5, 0.8), (6, 2.0, 0.5)], 40, floor=0.35),
    "Organ - Healthy": lambda: ranks([(1, 1.0), (2, 0.9), (4, 0.5), (8, 0.3)]),
    "Organ - Orchestral": lambda: resonant_lowpass(saw(48, 0.9), 18.0, 0.6),
    "Organ - Oregano": lambda: additive([(1, 1.0), (2, 0.25), (3, 0.7), (5, 0.45), (7, 0.2)]),
    # Smooth: a few soft harmonics.
    "Smooth - Clicky": lambda: additive([(1, 1.0), (3, 0.12), (9, 0.06), (15, 0.05)]),
    "Smooth - Floot": lambda: additive([(1, 1.0), (2, 0.35), (3, 0.12), (4, 0.05)]),
    "Smooth - Medow": lambda: additive([(1, 1.0), (2, 0.45), (3, 0.25), (4, 0.08)]),
    "Smooth - Soothing": lambda: additive([(1, 1.0), (2, 0.18), (3, 0.05)]),
    "Smooth - Thin and Clean": lambda: additive([(1, 0.5), (2, 1.0), (4, 0.3)]),
    # Special: shaped oddities.
    "Special - Malfunction": lambda: shaped(lambda t: round(3.0 * math.sin(TWO_PI * t)) / 3.0, 48),
    "Special - Neat": lambda: shaped(lambda t: math.sin(TWO_PI * 2.5 * t), 40),
    "Special - Noisy": lambda: random_spectrum(2024, 64, 0.5),
    "Special - Sharp": lambda: shaped(lambda t: clip(3.0 * ramp(t)), 48),
    "Special - Skinny": lambda: pulse(0.06, 56),
}


def evaluate(spectrum, t):
    return sum((c * cmath.exp(1j * TWO_PI * k * t)).real for k, c in spectrum.items())


def slope(spectrum, t):
    return sum((c * 1j * TWO_PI * k * cmath.exp(1j * TWO_PI * k * t)).real for k, c in spectrum.items())


def render(spectrum, frames, offset=0.0):
    """Samples of the period starting at phase offset, summed per harmonic by rotation."""
    out = [0.0] * frames
    for k, c in spectrum.items():
        start = c * cmath.exp(1j * TWO_PI * k * offset)
        step = cmath.exp(1j * TWO_PI * k / frames)
        z = start
        for n in range(frames):
            out[n] += z.real
            if n % 256 == 255:
                z = start * cmath.exp(1j * TWO_PI * k * (n + 1) / frames)
            else:
                z *= step
    return out


def gentlest_zero_crossing(spectrum):
    """Phase of the zero crossing with the smallest slope, refined by Newton steps."""
    samples = render(spectrum, FRAMES)
    best = None
    for n in range(FRAMES):
        a, b = samples[n - 1], samples[n]
        if (a < 0.0 <= b) or (a > 0.0 >= b):
            t = (n - 1 + a / (a - b)) / FRAMES
            for _ in range(4):
                d = slope(spectrum, t)
                if d == 0.0:
                    break
                t -= evaluate(spectrum, t) / d
            t %= 1.0
            steepness = abs(slope(spectrum, t))
            if best is None or steepness < best[0] - 1e-9:
                best = (steepness, t)
    if best is None:
        raise ValueError("period without a zero crossing")
    return best[1]


def build_table(name):
    spectrum = {k: c for k, c in RECIPES[name]().items() if k >= 1 and abs(c) > 1e-12}
    samples = render(spectrum, FRAMES, gentlest_zero_crossing(spectrum))
    peak = max(abs(s) for s in samples)
    rms = math.sqrt(sum(s * s for s in samples) / FRAMES)
    gain = min(TARGET_RMS / rms, PEAK_LIMIT / peak)
    return [s * gain for s in samples]


def write_wav(path, samples):
    full_scale = 2 ** 23 - 1
    data = bytearray()
    for s in samples:
        data += struct.pack("<i", int(round(s * full_scale)))[:3]
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(3)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(bytes(data))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "Wavetables")
    os.makedirs(folder, exist_ok=True)

    names = {name + ".wav" for name in RECIPES}
    for stale in os.listdir(folder):
        if stale.endswith(".wav") and stale not in names:
            os.remove(os.path.join(folder, stale))
    for name in sorted(RECIPES):
        write_wav(os.path.join(folder, name + ".wav"), build_table(name))
    print("wrote %d wavetables to %s" % (len(RECIPES), os.path.normpath(folder)))


if __name__ == "__main__":
    main()
