#!/usr/bin/env python3
"""Writes the editor's layout, colour and constant files into resources/BinaryData.

Run from anywhere:  python3 tools/assets/make_layouts.py
Needs only the Python standard library. The outputs are committed; rerun after editing a table
below and commit the changed JSON files with it.

Layout entries are (name, parent, x, y, width, height), each rectangle in the units of its
parent entry; "Plugin" (1000 x 1000) is the one root. All six layout files load into one table,
so a parent may live in another file. A rectangle is applied to the component that places it,
whatever its parent says, so every entry names that component's entry as its parent and its
numbers read in the units they are applied in. Three kinds name "Plugin" instead:
- a value tooltip shows in the editor's popup layer: its numbers are pixels of the editor;
- the insides of a widget that shows under several names (knobs, small knobs, number pads) or
  under none (a pattern box, the update banner) are thousandths of the widget itself;
- "SoundModule" keeps the root's units, 750 for its 247.5 pixels of height: in the holder's
  units of a pixel each, the two oscillator panels, 76.5 pixels apart, could not both keep
  their insides within half a pixel of their places.
The two oscillator panels, of one size, share the entries under "OSC1". No entry carries a
"placement" word: every child fills its rectangle. Some rectangles lie outside their parent on
purpose: those parts are kept out of view.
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
        ("PianoBack", "ArpEditing", 0, 0, 1000, 427),
        ("MiddleRow", "ArpEditing", 0, 196, 45, 35),
        ("StepPitch", "ArpEditing", 0, 0, 47, 427),
        ("ArpOverlay", "ArpEditing", 0, 0, 1000, 427),
        ("Grid", "PianoRoll", 0, 0, 953, 427),
        # Insides of the shared knobs and pads; the two sliders' in their one entry's units.
        ("KnobSize", "Plugin", 225, 225, 500, 500),
        ("KnobBackSize", "Plugin", 225, 225, 500, 500),
        ("KnobHitbox", "Plugin", 0, 0, 1600, 1600),
        ("KnobHousing", "Plugin", 120, 130, 700, 700),
        ("MiniKnobSize", "Plugin", 150, 152, 210, 257),
        ("MiniKnobHitbox", "Plugin", 0, 0, 1000, 2471),
        ("PadSelectorBack", "Plugin", 305, 150, 400, 700),
        ("PadSelectorNext", "Plugin", 700, 260, 200, 500),
        ("PadSelectorPrev", "Plugin", 60, 260, 200, 500),
        ("SliderBack", "OscVolume", 38, 34, 106, 45),
        ("SliderHandle", "OscVolume", 31, 20, 117, 80),
        ("ArpSliderBack", "MasterVolume", 6, 0, 18, 241),
        ("ArpSliderHandle", "MasterVolume", 4, 0, 24, 241),
        ("ArpSliderMeter", "MasterVolume", 11, -3, 8, 241),
        # Bottom module holder.
        ("BottomBack", "BottomModuleHolder", 0, 0, 1000, 330),
        ("BottomHeader", "BottomModuleHolder", 0, 3, 1000, 70),
        ("BottomHeader2", "BottomModuleHolder", 2000, 0, 510, 69),
        ("ArpSettingsText", "BottomModuleHolder", 160, 30, 150, 16),
        ("SynthText", "BottomModuleHolder", 515, 29, 150, 17),
        ("Settings", "BottomModuleHolder", 15, 26, 28, 27),
        ("MasterVolume", "BottomModuleHolder", 960, 76, 30, 241),
        ("SynthSwitch", "BottomModuleHolder", 905, 20, 38, 36),
        ("MasterVolText", "BottomModuleHolder", 957, 27, 35, 17),
        ("SoundPreset", "BottomModuleHolder", 515, 13, 500, 46),
        ("NextSound", "SoundPreset", 314, -17, 81, 85),
        ("PrevSound", "SoundPreset", 104, -17, 81, 85),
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
        ("ArpParamModule", "BottomModuleHolder", 15, 74, 470, 248),
        ("RetriggerWidget", "ArpParamModule", 140, 3, 300, 79),
        ("RetriggerText", "RetriggerWidget", 0, -6, 179, 43),
        ("RetriggerButton", "RetriggerWidget", 40, 35, 95, 28),
        ("QValueText", "ArpParamModule", 280, 5, 150, 27),
        ("QuantizeScreen", "RetriggerWidget", 171, 34, 89, 30),
        ("MidiPlayer", "ArpParamModule", 25, 83, 950, 66),
        ("InputToggle", "ArpParamModule", 49, 37, 95, 29),
        ("InputText", "ArpParamModule", 28, 17, 141, 2),
        # MIDI-file player area.
        ("MidiPlayerScreen", "MidiPlayer", 0, 7, 410, 50),
        ("MidiPlayerChoice", "MidiPlayer", 0, 23, 237, 20),
        ("MidiPlayerImport", "MidiPlayerChoice", 40, 0, 285, 18),
        ("MidiPlayerPlay", "MidiPlayer", 345, 18, 55, 30),
        ("NextFile", "MidiPlayer", 261, 23, 24, 23),
        ("PrevFile", "MidiPlayer", 228, 23, 24, 23),
        ("FlushFile", "MidiPlayerChoice", 0, -14, 45, 59),
        ("LoadMidi", "MidiPlayer", 304, 21, 25, 23),
        # Transpose and octave range.
        ("TransposeModule", "ArpParamModule", 20, 155, 200, 99),
        ("TransposeText", "TransposeModule", 49, 7, 94, 9),
        ("Transpose", "TransposeModule", -6, 40, 91, 53),
        ("TransposeOctave", "TransposeModule", 111, 40, 91, 53),
        ("TransposeLabel", "TransposeModule", -7, 29, 94, 9),
        ("TransposeOctLabel", "TransposeModule", 121, 29, 73, 9),
        ("OctaveRange", "ArpParamModule", 65, 155, 400, 132),
        ("OctRangeText", "OctaveRange", 183, 3, 204, 18),
        ("MinText", "OctaveRange", 176, 25, 100, 22),
        ("MinOct", "OctaveRange", 180, 40, 90, 53),
        ("MaxText", "OctaveRange", 302, 25, 100, 22),
        ("MaxOct", "OctaveRange", 306, 40, 90, 53),
        # Section backgrounds.
        ("InputBack", "ArpParamModule", 3, 3, 464, 74),
        ("MidiPlayerBack", "ArpParamModule", 3, 79, 464, 75),
        ("TransposeBack", "ArpParamModule", 3, 156, 225, 88),
        ("OctRangeBack", "ArpParamModule", 230, 156, 238, 88),
        ("ArpSectionBack", "BottomModuleHolder", 0, 0, 1000, 330),
    ],
    "ArpHeader.json": [
        ("ArpHeader", "Plugin", 0, 0, 1000, 70),
        ("Preset", "ArpHeader", 250, 10, 500, 50),
        ("NextPreset", "Preset", 333, -30, 87, 115),
        ("PrevPreset", "Preset", 83, -30, 87, 115),
        ("TempoWidget", "ArpHeader", 670, 23, 200, 28),
        ("TempoPad", "TempoWidget", 50, 0, 60, 28),
        ("TempoLabel", "TempoWidget", -10, 0, 60, 28),
        ("OrvexLogo", "ArpHeader", 15, 10, 90, 53),
        ("BrinlodeLogo", "ArpHeader", 810, 20, 160, 34),
        ("SwingText", "ArpHeader", 120, -3, 80, 80),
        ("SwingKnob", "ArpHeader", 210, 0, 80, 80),
        ("ConnectorLine", "ArpHeader", 185, 38, 150, 2),
        ("SwingValue", "Plugin", 223, 67, 49, 40),
        ("SwingRef", "ArpHeader", 272, 13, 100, 50),
        # Undo and redo buttons inside their widget.
        ("Undo", "UndoRedo", 0, 0, 22, 21),
        ("Redo", "UndoRedo", 44, 0, 22, 21),
    ],
    "BrushModule.json": [
        ("BrushModule", "Plugin", 0, 165, 1000, 75),
        ("BrushBack1", "BrushModule", 0, 0, 1000, 76),
        ("BrushBack2", "BrushModule", 2000, 0, 400, 76),
        ("ArpTextBack", "BrushModule", 399, 150, 202, 71),
        ("CursorBrush", "BrushModule", 625, 22, 35, 35),
        ("PencilBrush", "BrushModule", 695, 22, 35, 35),
        ("VelocityBrush", "BrushModule", 765, 22, 35, 35),
        ("ClearAll", "BrushModule", 915, 22, 75, 36),
        ("UndoRedo", "BrushModule", 825, 29, 110, 21),
        ("LengthModule", "BrushModule", 0, 12, 550, 100),
        ("ARP", "BrushModule", 400, 15, 200, 50),
        # Length module.
        ("LengthDivider", "LengthModule", 310, 22, 3, 30),
        ("NumLengthPad", "LengthModule", 255, 18, 40, 35),
        ("DenumLengthPad", "LengthModule", 330, 18, 40, 35),
        ("DivisionButton", "LengthModule", 203, 19, 33, 33),
        ("SplitKnob", "LengthModule", 145, 18, 40, 35),
        ("StepsText", "LengthModule", 140, -10, 50, 30),
        ("AutoQToggle", "LengthModule", 12, 23, 25, 25),
        ("SnapToggle", "LengthModule", 80, 23, 25, 25),
        ("SnapText", "LengthModule", 75, -8, 35, 25),
        ("PatternStepText", "LengthModule", 225, -11, 176, 30),
        ("QToggleText", "LengthModule", 12, -8, 25, 25),
    ],
    "SoundModule.json": [
        # Sound section in the bottom module holder, in the root's units (see above).
        ("SoundModule", "Plugin", 485, 224, 470, 750),
        ("BypassSynth", "BottomModuleHolder", 496, 28, 22, 21),
        ("SynthOverlay", "BottomModuleHolder", 490, 76, 461, 242),
        ("SynthModule", "SoundModule", 0, 0, 470, 750),
        ("AmpFxModule", "SoundModule", 2, 0, 470, 748),
        # Synth page: two oscillator panels and the unison/sub strip.
        ("OSC1", "SynthModule", 1, 7, 465, 435),
        ("OSC2", "SynthModule", 1, 239, 465, 435),
        ("UnisonSubOctModule", "SynthModule", 4, 420, 462, 319),
        ("OscFill", "OSC1", 4, 1, 461, 225),
        ("OscSelection", "OSC1", 38, 97, 423, 91),
        ("OscName", "OSC1", 52, 79, 104, 114),
        ("OscVolume", "OSC1", 214, 84, 235, 113),
        ("VolLabel", "OSC1", 278, -7, 51, 114),
        ("BypassOsc", "OSC1", 10, 102, 21, 64),
        ("OctLabel", "OSC1", 398, 4, 42, 91),
        ("OscOctave", "OSC1", 381, 79, 75, 125),
        ("OscLabel", "OSC1", 78, -7, 52, 114),
        ("Osc1VolumeValue", "Plugin", 749, 729, 86, 37),
        ("Osc2VolumeValue", "Plugin", 749, 807, 86, 37),
        ("OscScreen", "OscSelection", 0, 3, 128, 71),
        ("NextOsc", "OscSelection", 167, 4, 26, 76),
        ("PrevOsc", "OscSelection", 137, 4, 26, 76),
        ("UnisonFill", "UnisonSubOctModule", 1, 52, 222, 270),
        ("UnisonFill2", "UnisonSubOctModule", 226, 52, 236, 270),
        ("UnisonAmount", "UnisonSubOctModule", 16, 78, 97, 289),
        ("UnisonLabel", "UnisonSubOctModule", 142, 78, 56, 29),
        ("UnisonVoices", "UnisonSubOctModule", 148, 158, 39, 115),
        ("UnisonAmountLabel", "UnisonSubOctModule", 30, 78, 69, 29),
        ("SubOctSelect", "UnisonSubOctModule", 377, 145, 78, 130),
        ("SubLabel", "UnisonSubOctModule", 256, 58, 93, 68),
        ("SubOctLabel", "UnisonSubOctModule", 370, 58, 92, 68),
        ("SubOscAmount", "UnisonSubOctModule", 256, 78, 98, 289),
        ("UnisonAmountValue", "Plugin", 512, 870, 85, 45),
        ("subVolumeValue", "Plugin", 750, 870, 85, 45),
        # Amp and effects page.
        ("ADSRModule", "AmpFxModule", 151, 0, 127, 748),
        ("FilterModule", "AmpFxModule", 0, 0, 151, 748),
        ("DelayModule", "AmpFxModule", 278, 0, 194, 748),
        ("ADSRText", "AmpFxModule", 179, 30, 70, 37),
        ("FilterText", "AmpFxModule", 47, 30, 71, 37),
        ("DelayText", "AmpFxModule", 339, 30, 70, 37),
        ("ADSRFill", "ADSRModule", 3, 9, 121, 732),
        ("Attack", "ADSRModule", -12, 34, 179, 408),
        ("Decay", "ADSRModule", -12, 204, 179, 408),
        ("Sustain", "ADSRModule", -12, 374, 179, 408),
        ("Release", "ADSRModule", -12, 544, 179, 408),
        ("A", "ADSRModule", 61, 109, 47, 68),
        ("D", "ADSRModule", 61, 295, 47, 68),
        ("S", "ADSRModule", 61, 453, 52, 68),
        ("R", "ADSRModule", 61, 623, 54, 68),
        ("AttackValue", "Plugin", 633, 709, 74, 46),
        ("DecayValue", "Plugin", 633, 773, 74, 45),
        ("SustainValue", "Plugin", 633, 824, 74, 46),
        ("ReleaseValue", "Plugin", 633, 885, 74, 45),
        ("FilterFill", "FilterModule", 3, 9, 149, 732),
        ("CutoffLabel", "FilterModule", 61, 147, 66, 114),
        ("ResoLabel", "FilterModule", 45, 374, 96, 50),
        ("KeyTrackLabel", "FilterModule", 26, 578, 160, 50),
        ("Cutoff", "FilterModule", -9, 57, 103, 306),
        ("Resonance", "FilterModule", -9, 261, 103, 305),
        ("KeyTrack", "FilterModule", -9, 464, 103, 306),
        ("CutoffValue", "Plugin", 478, 727, 94, 46),
        ("ResoValue", "Plugin", 478, 794, 94, 45),
        ("KeyTrackValue", "Plugin", 478, 864, 94, 45),
        ("DelayFill", "DelayModule", 0, 9, 186, 732),
        ("TimeWidget", "DelayModule", 0, -11, 235, 793),
        ("DelayMix", "DelayModule", 0, 57, 103, 306),
        ("DelayFeedback", "DelayModule", 0, 261, 103, 305),
        ("DelaySync", "DelayModule", 118, 555, 61, 91),
        ("DelayFeedbackLabel", "DelayModule", 94, 363, 65, 68),
        ("DelayMixLabel", "DelayModule", 80, 159, 65, 68),
        ("DelayMixValue", "Plugin", 766, 727, 93, 46),
        ("DelayFBValue", "Plugin", 766, 794, 93, 45),
        # The time's value under the sync/free switch, centred on it: beside its knob, which
        # wider note values ("1/16D") would run under.
        ("DelayTimeValue", "TimeWidget", 111, 661, 75, 88),
        ("DelayTime", "TimeWidget", 0, 480, 105, 301),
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
