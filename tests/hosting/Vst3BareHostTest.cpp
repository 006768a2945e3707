// The built VST3 in a host of our own on the VST3 SDK's interfaces alone (no
// JUCE on this side), which calls the plug-in the ways Ardour 7.3 does:
// two-channel buses under a mono arrangement, and the host's component
// handler called back while the host restores a state.

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace Steinberg;

namespace
{
// The few COM objects a host hands a plug-in, with counted references that
// never delete: each lives on the test's stack longer than the plug-in.
template <class Interface>
struct HostObject : public Interface
{
    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual (iid, Interface::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            addRef();
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }
    std::atomic<uint32> references { 1 };
};

struct HostApplication : HostObject<Vst::IHostApplication>
{
    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        const char16 text[] = u"Bare host";
        std::copy (std::begin (text), std::end (text), name);
        return kResultOk;
    }
    tresult PLUGIN_API createInstance (TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kResultFalse;
    }
};

// Notes each restartComponent with its flags, whether it came on the host's
// thread, and whether from inside the host's own call into the plug-in: on
// the calling thread while that call is under way, where a host holding a
// lock would wait on itself.
struct ComponentHandler : HostObject<Vst::IComponentHandler>
{
    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        const bool onHostThread = std::this_thread::get_id() == hostThread;
        calls.push_back ({ flags, hostCallUnderway.load() && onHostThread, onHostThread });
        return kResultOk;
    }

    struct Call
    {
        int32 flags;
        bool duringHostCall;
        bool onHostThread;
    };

    std::vector<Call> takeCalls()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return std::exchange (calls, {});
    }

    std::thread::id hostThread = std::this_thread::get_id();
    std::atomic<bool> hostCallUnderway { false };
    std::mutex mutex;
    std::vector<Call> calls;
};

struct MemoryStream : HostObject<IBStream>
{
    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto n = (int32) std::min<size_t> ((size_t) std::max (numBytes, 0), bytes.size() - position);
        std::memcpy (buffer, bytes.data() + position, (size_t) n);
        position += (size_t) n;
        if (numBytesRead != nullptr)
            *numBytesRead = n;
        return kResultOk;
    }
    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        bytes.resize (std::max (bytes.size(), position + (size_t) numBytes));
        std::memcpy (bytes.data() + position, buffer, (size_t) numBytes);
        position += (size_t) numBytes;
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return kResultOk;
    }
    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        const int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? (int64) position : (int64) bytes.size();
        position = (size_t) std::clamp<int64> (base + pos, 0, (int64) bytes.size());
        if (result != nullptr)
            *result = (int64) position;
        return kResultOk;
    }
    tresult PLUGIN_API tell (int64* pos) override
    {
        *pos = (int64) position;
        return kResultOk;
    }

    std::vector<char> bytes;
    size_t position = 0;
};

template <class Interface>
Interface* queryFrom (FUnknown* object)
{
    void* result = nullptr;
    return object->queryInterface (Interface::iid, &result) == kResultOk ? static_cast<Interface*> (result) : nullptr;
}

// The bundle's module, loaded once for the test program, as hosts do.
IPluginFactory* factory()
{
    static IPluginFactory* loaded = []() -> IPluginFactory*
    {
        void* module = dlopen (QUINTALOOM_VST3_BUNDLE "/Contents/x86_64-linux/Quintaloom.so", RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            return nullptr;
        auto moduleEntry = (bool (*) (void*)) dlsym (module, "ModuleEntry");
        auto getFactory = (IPluginFactory * (*) ()) dlsym (module, "GetPluginFactory");
        if (moduleEntry == nullptr || getFactory == nullptr || ! moduleEntry (module))
            return nullptr;
        return getFactory();
    }();
    return loaded;
}

// One instance: component and controller connected, the handler set.
struct Instance
{
    explicit Instance (HostApplication& host, ComponentHandler& handler)
    {
        IPluginFactory* plugins = factory();
        if (plugins == nullptr)
            return;
        for (int32 i = 0; i < plugins->countClasses(); ++i)
        {
            PClassInfo info;
            if (plugins->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                plugins->createInstance (info.cid, Vst::IComponent::iid, (void**) &component);
        }
        if (component == nullptr || component->initialize (&host) != kResultOk)
            return;

        TUID controllerId;
        if (component->getControllerClassId (controllerId) != kResultOk
            || plugins->createInstance (controllerId, Vst::IEditController::iid, (void**) &controller) != kResultOk
            || controller->initialize (&host) != kResultOk)
            return;

        componentPoint = queryFrom<Vst::IConnectionPoint> (component);
        controllerPoint = queryFrom<Vst::IConnectionPoint> (controller);
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
        controller->setComponentHandler (&handler);
        processor = queryFrom<Vst::IAudioProcessor> (component);
    }

    ~Instance()
    {
        if (processor != nullptr)
            processor->release();
        if (controller != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
            componentPoint->release();
            controllerPoint->release();
            controller->setComponentHandler (nullptr);
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    bool loaded() const { return processor != nullptr; }

    // Mono arrangements in and out, then active and processing, as Ardour
    // sets up a plug-in on a mono track with strict I/O.
    void startMono (int block)
    {
        Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono;
        ASSERT_EQ (processor->setBusArrangements (&mono, 1, &mono, 1), kResultTrue);
        ASSERT_EQ (component->activateBus (Vst::kAudio, Vst::kInput, 0, true), kResultTrue);
        ASSERT_EQ (component->activateBus (Vst::kAudio, Vst::kOutput, 0, true), kResultTrue);
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, block, 44100.0 };
        ASSERT_EQ (processor->setupProcessing (setup), kResultOk);
        ASSERT_EQ (component->setActive (true), kResultOk);
        processor->setProcessing (true);
    }

    void stop()
    {
        processor->setProcessing (false);
        component->setActive (false);
    }

    // One block through one bus each way, with as many channels as given.
    void process (std::vector<float*> inputs, std::vector<float*> outputs, int samples)
    {
        Vst::AudioBusBuffers in, out;
        in.numChannels = (int32) inputs.size();
        in.channelBuffers32 = inputs.data();
        out.numChannels = (int32) outputs.size();
        out.channelBuffers32 = outputs.data();
        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = samples;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
        ASSERT_EQ (processor->process (data), kResultOk);
    }

    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
};

struct Vst3BareHost : ::testing::Test
{
    HostApplication host;
    ComponentHandler handler;
};
} // namespace

// Ardour 7.3 on a mono track with strict I/O: a mono arrangement, yet the
// buses carry two channels, the second input silent or anything else. The
// plug-in must sound on the first channel as with one-channel buses, and
// leave nothing of its own on the second output.
TEST_F (Vst3BareHost, TwoChannelBusesUnderAMonoArrangementSoundAsMonoBuses)
{
    constexpr int block = 256;
    Instance wide (host, handler), mono (host, handler);
    ASSERT_TRUE (wide.loaded() && mono.loaded()) << "the VST3 did not load from " << QUINTALOOM_VST3_BUNDLE;
    wide.startMono (block);
    mono.startMono (block);

    std::vector<float> voice (block), other (block), wideOut (block), spareOut (block), monoOut (block);
    float loudest = 0.0f;
    for (int b = 0; b < 100; ++b)
    {
        for (int k = 0; k < block; ++k)
        {
            const int n = b * block + k;
            voice[(size_t) k] = 0.5f * std::sin (2.0f * 3.14159265f * 220.0f * (float) n / 44100.0f);
            other[(size_t) k] = 0.9f * std::sin (2.0f * 3.14159265f * 1234.0f * (float) n / 44100.0f);
        }
        std::fill (spareOut.begin(), spareOut.end(), 7.0f);

        wide.process ({ voice.data(), other.data() }, { wideOut.data(), spareOut.data() }, block);
        mono.process ({ voice.data() }, { monoOut.data() }, block);

        ASSERT_EQ (wideOut, monoOut) << "block " << b;
        ASSERT_TRUE (std::all_of (spareOut.begin(), spareOut.end(), [] (float x) { return x == 0.0f; })) << "block " << b;
        for (float x : wideOut)
            loudest = std::max (loudest, std::abs (x));
    }
    EXPECT_GT (loudest, 0.2f) << "the voice did not come through";
    wide.stop();
    mono.stop();
}

// Ardour 7.3 restores a state holding a lock that its restartComponent takes
// again, so the plug-in may not call the component handler from inside
// setComponentState; and VST3 asks for every call on the host's UI thread,
// which this host, lending no run loop, never hands the plug-in. So no call
// may come at all: none from inside, none from a thread of the plug-in's.
TEST_F (Vst3BareHost, RestoringAStateNeverCallsTheHostFromInsideOrFromAnotherThread)
{
    Instance instance (host, handler);
    ASSERT_TRUE (instance.loaded()) << "the VST3 did not load from " << QUINTALOOM_VST3_BUNDLE;

    MemoryStream state;
    ASSERT_EQ (instance.component->getState (&state), kResultOk);
    ASSERT_FALSE (state.bytes.empty());
    handler.takeCalls();

    // As Ardour's load_state: the component's state, then the controller's copy.
    for (int round = 0; round < 3; ++round)
    {
        state.seek (0, IBStream::kIBSeekSet, nullptr);
        ASSERT_EQ (instance.component->setState (&state), kResultOk);
        state.seek (0, IBStream::kIBSeekSet, nullptr);
        handler.hostCallUnderway = true;
        instance.controller->setComponentState (&state);
        handler.hostCallUnderway = false;
    }

    // Long enough for a notice posted to any thread of the plug-in's.
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    for (const auto& call : handler.takeCalls())
    {
        EXPECT_FALSE (call.duringHostCall) << "restartComponent (" << call.flags << ") from inside setComponentState";
        EXPECT_TRUE (call.onHostThread) << "restartComponent (" << call.flags << ") from a thread the host does not know";
    }
}
