/*
 * Joins the processor's controller to a JUCE editor window. Construction registers the editor in
 * the processor's editorSlot, has the controller build its controls and starts a 33 ms timer that
 * calls the controller's updateDisplay. Every listener callback reduces the control's state to one
 * float and passes it through send to the engine's setParameterValue. The destructor undoes these
 * steps.
 */
#include "VizaViziAudioProcessorEditor.h"

#include "../engine/ThreadRole.h"
#include "../processor/EditorFactory.h"
#include "../processor/VizaViziAudioProcessor.h"
#include "../widgets/LeaveKeysToTheHost.h"

#include <cstdlib>

VizaViziAudioProcessorEditor::VizaViziAudioProcessorEditor (VizaViziAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor), ownerProcessor (&processor)
{
    // Editors live on the message thread: debug builds check from here on
    // that nothing only the audio thread may do runs on it.
    markMessageThread();
    guiController = &processor.controller;
    processor.editorSlot.component = this;
    leaveKeysToTheHost (*this);
    guiController->buildControls();
    startTimer (tickMilliseconds);
    setResizable (false, false);
    setSize (guiController->editorWidth, guiController->editorHeight);
}

VizaViziAudioProcessorEditor::~VizaViziAudioProcessorEditor()
{
    // The timer stops first so that no updateDisplay call runs while controls are being removed.
    stopTimer();
    guiController->removeControls();
    ownerProcessor->editorSlot.component = nullptr;
}

void VizaViziAudioProcessorEditor::send (const juce::Component& control, float value)
{
    // atoi: leading blanks skipped, digits read up to the first other
    // character, 0 when there are none.
    const int index = std::atoi (control.getComponentID().toRawUTF8());
    guiController->engine->setParameterValue (index, value);
}

void VizaViziAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    const bool toggles = button->getClickingTogglesState();
    // A momentary button sends 1 on every click. A toggling button sends its new state as 1 or 0.
    send (*button, toggles ? (button->getToggleState() ? 1.0f : 0.0f) : 1.0f);
}

void VizaViziAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    send (*slider, (float) slider->getValue());
}

void VizaViziAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    // JUCE item indices start at 0 and are -1 when nothing is selected.
    send (*box, (float) box->getSelectedItemIndex());
}

void VizaViziAudioProcessorEditor::textEditorFocusLost (juce::TextEditor& editor)
{
    // The text is sent only when focus leaves. Text that is not a number parses as 0.
    send (editor, (float) editor.getText().getDoubleValue());
}

void VizaViziAudioProcessorEditor::timerCallback()
{
    guiController->updateDisplay();
}

juce::AudioProcessorEditor* createEditorWindow (VizaViziAudioProcessor& processor)
{
    // The caller takes ownership of the returned editor.
    return new VizaViziAudioProcessorEditor (processor);
}
