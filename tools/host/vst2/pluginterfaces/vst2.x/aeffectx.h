// VST 2 interface for JUCE's host code: see aeffect.h beside this file.
#pragma once
#include "aeffect.h"
