// The Standalone's audio settings offer JACK: the device type is listed, and
// under a JACK server (a dummy one, no sound card needed) its device opens.
// The app's device handling is JUCE's, compiled into the plug-in's shared
// code, which this test links.

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A JACK server of our own, with a dummy driver, under a name no other
// server on the machine uses.
class DummyJackServer
{
public:
    DummyJackServer() : name ("quintaloom-test-" + std::to_string (getpid()))
    {
        setenv ("JACK_DEFAULT_SERVER", name.c_str(), 1);
        setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);
        server = fork();
        if (server == 0)
        {
            execlp ("jackd", "jackd", "-n", name.c_str(), "-d", "dummy", "-r", "48000", "-p", "256", (char*) nullptr);
            _exit (127);
        }
    }

    ~DummyJackServer()
    {
        if (server <= 0)
            return;
        kill (server, SIGTERM);
        waitpid (server, nullptr, 0);
    }

    bool running() const { return server > 0 && waitpid (server, nullptr, WNOHANG) == 0; }

private:
    std::string name;
    pid_t server = -1;
};

juce::AudioIODeviceType* jackType (juce::AudioDeviceManager& manager)
{
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == "JACK")
            return type;
    return nullptr;
}

// The server needs a moment before clients can see it.
juce::StringArray devicesOnceUp (juce::AudioIODeviceType& type, const DummyJackServer& server)
{
    for (int tries = 0; tries < 50 && server.running(); ++tries)
    {
        type.scanForDevices();
        const auto names = type.getDeviceNames (false);
        if (! names.isEmpty())
            return names;
        juce::Thread::sleep (100);
    }
    return {};
}
} // namespace

TEST (StandaloneJack, DeviceTypeIsListedAndOpens)
{
    juce::AudioDeviceManager manager;
    auto* type = jackType (manager);
    ASSERT_NE (type, nullptr) << "no JACK device type: the app was built without JUCE_JACK";

    const DummyJackServer server;
    const auto outputs = devicesOnceUp (*type, server);
    if (outputs.isEmpty())
        GTEST_SKIP() << "no JACK server could be started here";

    std::unique_ptr<juce::AudioIODevice> device (type->createDevice (outputs[0], type->getDeviceNames (true)[0]));
    ASSERT_NE (device, nullptr);
    juce::BigInteger channels;
    channels.setRange (0, 2, true);
    const auto error = device->open (channels, channels, 48000.0, 256);
    EXPECT_TRUE (error.isEmpty()) << error;
    EXPECT_TRUE (device->isOpen());
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    device->close();
}
