#pragma once

#include "core/CallbackFunc.h"
#include "core/Ownership.h"
#include "engine/sequencer/modifiers/MusicalTime.h"
#include "frame/parameters/DefaultGesture.h"
#include "frame/parameters/IntLike.h"

#include <memory>

namespace Kelo::Sequencer::Modifiers
{
/** An integer field of a bar, edited through the parameter interface so that the editor's
    generic controls can change a time signature. Message thread. */
class MusicalTimeParam : public Parameters::IntLike,
                         public Parameters::DefaultGesture
{
public:
    /** `changed` is called after every change of the target; it must not be empty. */
    MusicalTimeParam (int32_t& targetToEdit, CallbackFunc changedFunc);
    ~MusicalTimeParam() override = default;

    /** 0 to 16 in whole steps. */
    juce::NormalisableRange<float> getRange() override;
    int32_t get() override;
    /** Stores the value as it is (neither wrapped nor limited) and calls `changed`; a value the
        target already holds changes nothing. */
    void set (int32_t value) override;

    int32_t* target;
    CallbackFunc changed;
};

/** A bar's numerator, 1 to 32. */
class NumParam : public MusicalTimeParam
{
public:
    using MusicalTimeParam::MusicalTimeParam;

    juce::NormalisableRange<float> getRange() override;
    /** The normalised value of 4. */
    float getDefaultValue() override;
};

/** A bar's denominator, one of 16, 8, 4 and 2 (normalised 0, 1/3, 2/3 and 1). */
class DenumParam : public Parameters::DefaultGesture
{
public:
    DenumParam (int32_t& targetToEdit, CallbackFunc changedFunc);

    /** Any other denominator (one loaded from a file) reads as 0. */
    float getValue() override;
    void setValueNotifyingHost (float normalised) override;
    juce::String getCurrentText() override;
    float getPlainValue() override;
    /** The choice 4. */
    float getDefaultValue() override;

    int32_t* target;
    CallbackFunc changed;
};

/** The numerator and denominator parameters of one bar of one musical time. Every change
    notifies the time's bar and change broadcasters and calls its onBarChange with the bar's
    index, its value before the change and its new value. The time and the bar must outlive
    this object: the editor makes a new one whenever the bar list it shows was rebuilt. */
class BarParams
{
public:
    BarParams (MusicalTime& time, Bar& bar);

    OwningPointer<NumParam> num;
    OwningPointer<DenumParam> denum;
};

} // namespace Kelo::Sequencer::Modifiers
