#include "pcontroller.h"

#include "../engine/PitchEngine.h"
#include "ImageResources.h"
#include "TunerGeometry.h"
#include "TunerPosition.h"
#include "pkView.h"

pkView* pcontroller::addTunerViews()
{
    auto strip = std::make_unique<pkView> (tuner::origin.x, tuner::origin.y, 0, 0,
                                           loadImageResource ("meter2fill_png"), "");
    auto* stripView = strip.get();
    adopt (std::move (strip), stripView->button);
    stripView->lookAndFeel.width = tuner::windowWidth;
    stripView->lookAndFeel.height = tuner::stripHeight;
    stripView->lookAndFeel.sourceX = tuner::sourceStart;
    stripView->lookAndFeel.sourceY = 0;
    stripView->button.repaint();

    auto glass = std::make_unique<pkView> (tuner::origin.x, tuner::origin.y, 0, 0,
                                           loadImageResource ("meterover_png"), "");
    auto* glassView = glass.get();
    adopt (std::move (glass), glassView->button);
    return stripView;
}

void pcontroller::updateDisplay()
{
    const auto& detectMode = *engine->parameters[DetectModeIndex];
    const double shown = engine->tunerPosition.load();

    if (detectMode.choiceIndex.load() == 1)
    {
        // "No Display" parks the strip at an A once and then leaves it alone.
        if (shown != 0.0 || ! stripVisible())
        {
            engine->tunerPosition.store (0.0);
            showTunerPosition (true);
        }
    }
    else
    {
        // Silence reads as a frequency far above any voice; the strip is
        // hidden rather than naming a note nobody sang.
        engine->tunerPosition.store (tunerPositionFor (engine->tunerFrequency.load()));
        showTunerPosition (! engine->tunerHearsSilence.load());
    }

    // Runs in both modes: a restored state must reach the controls even while
    // the tuner is switched off.
    if (engine->controlsDirty.exchange (false))
        engine->refreshControls();
}

bool pcontroller::stripVisible() const
{
    return engine->tunerView == nullptr || engine->tunerView->button.isVisible();
}

void pcontroller::showTunerPosition (bool noteHeard)
{
    pkView* strip = engine->tunerView;
    if (strip == nullptr)
        return;
    strip->lookAndFeel.width = tuner::windowWidth;
    strip->lookAndFeel.height = tuner::stripHeight;
    strip->lookAndFeel.sourceY = 0;
    strip->lookAndFeel.sourceX = (int) (engine->tunerPosition.load() + tuner::sourceStart);
    strip->button.setVisible (noteHeard);
    strip->button.repaint();
}
