// VST 2 interface for JUCE's wrapper, from the clean-room FST headers (fst-dev).
#pragma once
#include <pluginterfaces/fst/aeffectx.h>
