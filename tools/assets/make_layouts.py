#!/usr/bin/env python3
"""Writes the editor's layout, colour and constant files into resources/BinaryData.

Run from anywhere:  python3 tools/assets/make_layouts.py
Needs only the Python standard library. The outputs are committed; rerun after editing a table
below and commit the changed JSON files with it.

Layout entries are (name, parent, x, y, width, height), each rectangle in the units of its
parent entry; "Plugin" (1000 x 1000) is the one root. All six layout files load into one table,
so a parent may live in another file. A rectangle is applied to the component that places it,
whatever its parent says: give an entry that component's entry as its parent, or its numbers
mislead. No entry carries a "placement" word: every child fills its rectangle. Some rectangles
lie outside their parent on purpose (x or y 2000): those parts are kept out of view.
"""

import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "resources" / "BinaryData"

ROOT = ("Plugin", None, 0, 0, 1000, 1000)

LAYOUTS = {
    "Main.json": [
        ROOT,
        # Editor frame and its panels.
        ("Resizer", "Plugin", 962, 962, 50, 50),
        ("ArpEditing", "Plugin", 0, 243, 1000, 427),
        ("PreviewBackground", "Plugin", 0, 50, 1000, 120),
        ("BottomModuleHolder", "Plugin", 0, 670, 1000, 330),
        ("PatternPreview", "Plugin", 17, 80, 970, 80),
        ("PatternKeyswitch", "Plugin", 2000, 100, 900, 35),
        # Pattern strip: the notes inside one pattern box.
        ("PreviewDisplay", "Plugin", 25, 36, 975, 964),
        # Editing area and piano roll; the grid covers the whole piano roll.
        ("PianoRoll", "ArpEditing", 47, 0, 953, 427),
        ("PianoBack", "Plugin", 0, 0, 1000, 1000),
        ("MiddleRow", "Plugin", 0, 460, 45, 80),
        ("StepPitch", "PianoRoll", 0, 0, 45, 427),
        ("ArpOverlay", "ArpEditing", 0, 0, 1000, 427),
        ("Grid", "PianoRoll", 0, 0, 953, 427),
        # Insides of the shared knobs, pads and sliders.
        ("KnobSize", "Plugin", 225, 225, 500, 500),
        ("KnobBackSize", "Plugin", 225, 225, 500, 500),
        ("KnobHitbox", "KnobSize", 0, 0, 800, 800),
        ("KnobHousing", "Plugin", 120, 130, 700, 700),
        ("MiniKnobSize", "BottomModuleHolder", 150, 50, 210, 85),
        ("MiniKnobHitbox", "MiniKnobSize", 0, 0, 210, 210),
        ("PadSelectorBack", "Plugin", 305, 150, 400, 700),
        ("PadSelectorNext", "Plugin", 700, 260, 200, 500),
        ("PadSelectorPrev", "Plugin", 60, 260, 200, 500),
        ("SliderBack", "Plugin", 160, 300, 450, 400),
        ("SliderHandle", "Plugin", 130, 180, 500, 700),
        ("ArpSliderBack", "Plugin", 200, 0, 600, 1000),
        ("ArpSliderHandle", "Plugin", 120, 0, 800, 1000),
        ("ArpSliderMeter", "Plugin", 370, -10, 250, 1000),
        # Bottom module holder.
        ("BottomBack", "Plugin", 0, 0, 1000, 1000),
        ("BottomHeader", "Plugin", 0, 10, 1000, 210),
        ("BottomHeader2", "Plugin", 2000, 0, 510, 210),
        ("ArpSettingsText", "Plugin", 160, 90, 150, 50),
        ("SynthText", "Plugin", 515, 88, 150, 50),
        ("Settings", "Plugin", 15, 80, 28, 80),
        ("MasterVolume", "Plugin", 960, 230, 30, 730),
        ("SynthSwitch", "Plugin", 905, 60, 38, 110),
        ("MasterVolText", "Plugin", 957, 83, 35, 50),
        ("SoundPreset", "Plugin", 515, 40, 500, 140),
        ("NextSound", "OSC1", 620, -70, 160, 350),
        ("PrevSound", "OSC1", 205, -70, 160, 350),
    ],
    "Popups.json": [
        # About popup.
        ("BrinlodeLogoPopup", "Plugin", 150, 100, 700, 700),
        ("AboutBrinlodeLogo", "BrinlodeLogoPopup", 80, 20, 500, 110),
        ("AboutOrvexLogo", "BrinlodeLogoPopup", -390, 100, 1500, 500),
        ("AboutText", "BrinlodeLogoPopup", 50, 200, 600, 260),
        ("AboutVisitWebsite", "BrinlodeLogoPopup", 40, 500, 250, 70),
        ("AboutViewManual", "BrinlodeLogoPopup", 400, 500, 250, 70),
        ("AboutVersion", "BrinlodeLogoPopup", 20, 550, 120, 255),
        ("AboutSocials", "BrinlodeLogoPopup", 160, 620, 800, 300),
        ("Facebook", "AboutSocials", 10, 0, 40, 40),
        ("Instagram", "AboutSocials", 80, 0, 40, 40),
        ("LinkedIn", "AboutSocials", 150, 0, 40, 40),
        ("Youtube", "AboutSocials", 220, 0, 60, 40),
        ("Discord", "AboutSocials", 310, -11, 50, 50),
        # Update banner: fractions of the banner itself.
        ("UpdateOrvexLogo", "Plugin", 50, 250, 900, 400),
        ("UpdateVersionText", "Plugin", 50, 200, 900, 500),
        ("UpdateCloseText", "Plugin", 20, 40, 400, 50),
        ("UpdateButton", "Plugin", 250, 800, 500, 100),
    ],
    "ArpParamModule.json": [
        ("ArpParamModule", "Plugin", 15, 225, 470, 750),
        ("RetriggerWidget", "ArpParamModule", 140, 8, 300, 240),
        ("RetriggerText", "ArpParamModule", 0, -55, 280, 410),
        ("RetriggerButton", "ArpParamModule", 62, 330, 150, 270),
        ("QValueText", "ArpParamModule", 280, 15, 150, 80),
        ("QuantizeScreen", "ArpParamModule", 268, 325, 140, 280),
        ("MidiPlayer", "ArpParamModule", 25, 250, 950, 200),
        ("InputToggle", "MidiPlayer", 100, 30, 192, 23),
        ("InputText", "Plugin", 60, 67, 300, 10),
        # MIDI-file player area.
        ("MidiPlayerScreen", "MidiPlayer", 0, 22, 410, 150),
        ("MidiPlayerChoice", "Plugin", 0, 350, 250, 300),
        ("MidiPlayerImport", "Plugin", 170, 0, 1200, 900),
        ("MidiPlayerPlay", "MidiPlayer", 345, 55, 55, 90),
        ("NextFile", "Plugin", 275, 350, 25, 350),
        ("PrevFile", "Plugin", 240, 350, 25, 350),
        ("FlushFile", "MidiPlayer", 0, -140, 180, 600),
        ("LoadMidi", "Plugin", 320, 320, 26, 350),
        # Transpose and octave range.
        ("TransposeModule", "ArpParamModule", 20, 470, 200, 300),
        ("TransposeText", "ArpParamModule", 115, 50, 220, 65),
        ("Transpose", "ArpParamModule", -15, 300, 215, 400),
        ("TransposeOctave", "ArpParamModule", 260, 300, 215, 400),
        ("TransposeLabel", "ArpParamModule", -16, 220, 220, 65),
        ("TransposeOctLabel", "ArpParamModule", 285, 220, 170, 65),
        ("OctaveRange", "ArpParamModule", 65, 470, 400, 400),
        ("OctRangeText", "ArpParamModule", 215, 15, 240, 100),
        ("MinText", "TransposeModule", 88, 55, 50, 50),
        ("MinOct", "TransposeModule", 90, 90, 45, 120),
        ("MaxText", "TransposeModule", 151, 55, 50, 50),
        ("MaxOct", "TransposeModule", 153, 90, 45, 120),
        # Section backgrounds.
        ("InputBack", "Plugin", 6, 10, 988, 300),
        ("MidiPlayerBack", "Plugin", 6, 320, 988, 300),
        ("TransposeBack", "Plugin", 6, 630, 480, 355),
        ("OctRangeBack", "Plugin", 490, 630, 505, 355),
        ("ArpSectionBack", "Plugin", 0, 0, 1000, 1000),
    ],
    "ArpHeader.json": [
        ("ArpHeader", "Plugin", 0, 0, 1000, 70),
        ("Preset", "ArpHeader", 250, 10, 500, 50),
        ("PresetArrows", "ArpHeader", 550, 0, 150, 100),
        ("NextPreset", "PresetArrows", 100, -60, 26, 230),
        ("PrevPreset", "PresetArrows", 25, -60, 26, 230),
        ("TempoWidget", "Plugin", 670, 330, 200, 400),
        ("TempoPad", "TempoWidget", 50, 0, 60, 400),
        ("TempoLabel", "TempoWidget", -10, 0, 60, 400),
        ("OrvexLogo", "Plugin", 15, 145, 90, 750),
        ("BrinlodeLogo", "Plugin", 810, 280, 160, 490),
        ("SwingText", "ArpHeader", 120, -3, 80, 80),
        ("SwingKnob", "ArpHeader", 210, 0, 80, 80),
        ("ConnectorLine", "ArpHeader", 185, 38, 150, 2),
        ("SwingValue", "ArpParamModule", 105, 50, 23, 30),
        ("SwingRef", "ArpHeader", 272, 13, 100, 50),
        # Undo and redo buttons inside their widget.
        ("Undo", "Plugin", 0, 0, 200, 1000),
        ("Redo", "Plugin", 400, 0, 200, 1000),
    ],
    "BrushModule.json": [
        ("BrushModule", "Plugin", 0, 165, 1000, 75),
        ("BrushBack1", "Plugin", 0, 0, 1000, 1010),
        ("BrushBack2", "Plugin", 2000, 0, 400, 1010),
        ("ArpTextBack", "Plugin", 399, 2000, 202, 950),
        ("CursorBrush", "BrushModule", 625, 22, 35, 35),
        ("PencilBrush", "BrushModule", 695, 22, 35, 35),
        ("VelocityBrush", "BrushModule", 765, 22, 35, 35),
        ("ClearAll", "BrushModule", 915, 22, 75, 36),
        ("UndoRedo", "Plugin", 825, 390, 110, 280),
        ("LengthModule", "BrushModule", 0, 12, 550, 100),
        ("ARP", "BrushModule", 400, 15, 200, 50),
        # Length module; two entries are measured in tool-bar units.
        ("LengthDivider", "LengthModule", 310, 22, 3, 30),
        ("NumLengthPad", "LengthModule", 255, 18, 40, 35),
        ("DenumLengthPad", "LengthModule", 330, 18, 40, 35),
        ("DivisionButton", "BrushModule", 370, 14, 60, 25),
        ("SplitKnob", "LengthModule", 145, 18, 40, 35),
        ("StepsText", "LengthModule", 140, -10, 50, 30),
        ("AutoQToggle", "LengthModule", 12, 23, 25, 25),
        ("SnapToggle", "LengthModule", 80, 23, 25, 25),
        ("SnapText", "LengthModule", 75, -8, 35, 25),
        ("PatternStepText", "BrushModule", 410, -8, 320, 22),
        ("QToggleText", "LengthModule", 12, -8, 25, 25),
    ],
    "SoundModule.json": [
        # Sound section in the bottom module holder.
        ("SoundModule", "Plugin", 485, 224, 470, 750),
        ("BypassSynth", "Plugin", 496, 85, 22, 64),
        ("SynthOverlay", "BottomModuleHolder", 490, 76, 461, 242),
        ("SynthModule", "BottomModuleHolder", 0, 0, 1000, 330),
        ("AmpFxModule", "BottomModuleHolder", 5, 0, 1000, 329),
        # Synth page: two oscillator panels and the unison/sub strip.
        ("OSC1", "BottomModuleHolder", 3, 3, 988, 192),
        ("OSC2", "BottomModuleHolder", 3, 105, 988, 192),
        ("UnisonSubOctModule", "BottomModuleHolder", 8, 185, 984, 140),
        ("OscFill", "BottomModuleHolder", 8, 1, 992, 170),
        ("OscSelection", "OSC1", 80, 43, 900, 40),
        ("OscName", "OSC1", 110, 35, 220, 50),
        ("OscVolume", "OSC1", 455, 37, 500, 50),
        ("VolLabel", "OSC1", 590, -3, 110, 50),
        ("BypassOsc", "OSC1", 20, 45, 45, 28),
        ("OctLabel", "OSC1", 845, 2, 90, 40),
        ("OscOctave", "OSC1", 810, 35, 160, 55),
        ("OscLabel", "OSC1", 165, -3, 110, 50),
        ("Osc1VolumeValue", "OSC1", 740, 140, 85, 7),
        ("Osc2VolumeValue", "OSC1", 740, 155, 85, 7),
        ("OscScreen", "OSC1", 0, 5, 300, 150),
        ("NextOsc", "OSC1", 390, 8, 60, 160),
        ("PrevOsc", "OSC1", 320, 8, 60, 160),
        ("UnisonFill", "BottomModuleHolder", 3, 53, 480, 280),
        ("UnisonFill2", "BottomModuleHolder", 490, 53, 509, 280),
        ("UnisonAmount", "SynthModule", 35, 80, 210, 300),
        ("UnisonLabel", "SynthModule", 308, 80, 120, 30),
        ("UnisonVoices", "SynthModule", 320, 163, 85, 120),
        ("UnisonAmountLabel", "SynthModule", 65, 80, 150, 30),
        ("SubOctSelect", "SynthModule", 815, 150, 170, 135),
        ("SubLabel", "SynthModule", 555, 60, 200, 70),
        ("SubOctLabel", "SynthModule", 800, 60, 200, 70),
        ("SubOscAmount", "SynthModule", 555, 80, 210, 300),
        ("UnisonAmountValue", "SynthModule", 512, 287, 85, 15),
        ("subVolumeValue", "SynthModule", 750, 287, 85, 15),
        # Amp and effects page.
        ("ADSRModule", "BottomModuleHolder", 321, 0, 270, 330),
        ("FilterModule", "BottomModuleHolder", 0, 0, 320, 330),
        ("DelayModule", "BottomModuleHolder", 590, 0, 413, 330),
        ("ADSRText", "Plugin", 380, 40, 150, 50),
        ("FilterText", "Plugin", 100, 40, 150, 50),
        ("DelayText", "Plugin", 720, 40, 150, 50),
        ("ADSRFill", "BottomModuleHolder", 24, 4, 950, 323),
        ("Attack", "ADSRModule", -25, 15, 380, 180),
        ("Decay", "ADSRModule", -25, 90, 380, 180),
        ("Sustain", "ADSRModule", -25, 165, 380, 180),
        ("Release", "ADSRModule", -25, 240, 380, 180),
        ("A", "ADSRModule", 130, 48, 100, 30),
        ("D", "ADSRModule", 130, 130, 100, 30),
        ("S", "ADSRModule", 130, 200, 110, 30),
        ("R", "ADSRModule", 130, 275, 115, 30),
        ("AttackValue", "ADSRModule", 171, 234, 20, 15),
        ("DecayValue", "ADSRModule", 171, 255, 20, 15),
        ("SustainValue", "ADSRModule", 171, 272, 20, 15),
        ("ReleaseValue", "ADSRModule", 171, 292, 20, 15),
        ("FilterFill", "BottomModuleHolder", 20, 4, 990, 323),
        ("CutoffLabel", "FilterModule", 130, 65, 140, 50),
        ("ResoLabel", "FilterModule", 95, 165, 205, 22),
        ("KeyTrackLabel", "FilterModule", 54, 255, 341, 22),
        ("Cutoff", "FilterModule", -20, 25, 220, 135),
        ("Resonance", "FilterModule", -20, 115, 220, 135),
        ("KeyTrack", "FilterModule", -20, 205, 220, 135),
        ("CutoffValue", "FilterModule", 153, 240, 30, 15),
        ("ResoValue", "FilterModule", 153, 262, 30, 15),
        ("KeyTrackValue", "FilterModule", 153, 285, 30, 15),
        ("DelayFill", "BottomModuleHolder", 0, 4, 960, 323),
        ("TimeWidget", "DelayModule", 0, -5, 500, 350),
        ("DelayMix", "DelayModule", 0, 25, 220, 135),
        ("DelayFeedback", "DelayModule", 0, 115, 220, 135),
        ("DelaySync", "DelayModule", 252, 245, 129, 40),
        ("DelayFeedbackLabel", "DelayModule", 200, 160, 140, 30),
        ("DelayMixLabel", "DelayModule", 170, 70, 140, 30),
        ("DelayMixValue", "DelayModule", 316, 240, 39, 15),
        ("DelayFBValue", "DelayModule", 316, 262, 39, 15),
        ("DelayTimeValue", "DelayModule", 100, 210, 140, 90),
        ("DelayTime", "DelayModule", 0, 200, 185, 125),
    ],
}

# Colours as (name, red, green, blue, alpha).
COLORS = [
    ("ArpHeader", 30, 5, 30, 200),
    ("PreviewBack", 20, 5, 5, 255),
    ("PreviewBackground", 30, 5, 30, 180),
    ("OSCSelectorBackground", 35, 20, 40, 255),
    ("GridColor", 120, 80, 120, 255),
    ("ArpParamModule", 30, 8, 30, 120),
    ("LengthDivider", 120, 80, 120, 255),
    ("SwingRefConnector", 120, 80, 120, 0),
    ("LogoPopupBack", 30, 8, 40, 255),
    ("BrushBack", 30, 5, 30, 100),
    ("MiddleRow", 190, 50, 190, 200),
    ("PrevArrowFrame", 60, 40, 80, 255),
    ("NextArrowFrame", 60, 40, 80, 255),
    ("MidiPlayerOverlay", 0, 0, 0, 150),
    ("LoopFitOverlay", 0, 0, 0, 150),
    ("SoundBack", 30, 8, 40, 0),
    ("PianoRollFrame", 120, 80, 120, 0),
    ("PianoBack", 15, 5, 10, 210),
    ("SynthOverlay", 15, 5, 10, 200),
]

# Corner radius and stroke widths (strokes as fractions of the reference width).
CONSTANTS = [
    ("PreviewBoxCorner", 12.3),
    ("DefaultStroke", 0.003),
    ("ThinStroke", 0.002),
    ("ThinnerStroke", 0.0013),
]


def write_object(path, members):
    """One member per line, in table order, so a change shows as a one-line diff."""
    lines = [f"    {json.dumps(name)}: {json.dumps(value)}" for name, value in members]
    path.write_text("{\n" + ",\n".join(lines) + "\n}\n", encoding="utf-8")


def layout_members(entries):
    members = []
    for name, parent, x, y, width, height in entries:
        if parent is None:
            members.append((name, {"width": width, "height": height}))
        else:
            members.append((name, {"parent": parent, "x": x, "y": y, "width": width, "height": height}))
    return members


def main():
    seen = set()
    for file_name, entries in LAYOUTS.items():
        for entry in entries:
            # One table holds every file: a repeated name would silently replace another entry.
            assert entry[0] not in seen, f"layout entry {entry[0]} defined twice"
            seen.add(entry[0])
        write_object(OUT / file_name, layout_members(entries))

    write_object(OUT / "Colors.json", [(n, {"r": r, "g": g, "b": b, "a": a}) for n, r, g, b, a in COLORS])
    write_object(OUT / "Constants.json", [(n, {"value": v}) for n, v in CONSTANTS])

    for file_name, entries in LAYOUTS.items():
        print(f"{file_name}: {len(entries)} entries")


if __name__ == "__main__":
    main()
