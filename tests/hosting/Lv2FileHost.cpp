// A minimal LV2 host on lilv, apart from JUCE, for checking that the plug-in
// does in an LV2 host what the renderer does: it loads a plug-in by URI,
// runs a WAV through it in fixed blocks (the last one shorter) and writes a
// 32-bit float WAV. A mono file feeds every audio input and keeps channel 0.
//
// Usage: quintaloom-lv2-host URI BLOCK_SIZE INPUT.wav OUTPUT.wav

#include "wav/FloatWav.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Space in bytes for each atom port. Output ports are told they may fill all of it except the atom
// header.
constexpr size_t atomCapacity = 65536;

// Hands out URIDs by position, so the first URI gets 1, the next 2, and 0 is never used. A
// repeated URI finds its earlier entry by a linear scan and gets the same URID back.
class UridTable
{
public:
    LV2_URID map (const char* uri)
    {
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return (LV2_URID) (i + 1);
        uris.emplace_back (uri);
        return (LV2_URID) uris.size();
    }

    // Any URID outside 1..size, including 0, unmaps to nullptr.
    const char* unmap (LV2_URID urid) const
    {
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
    }

    // LV2 passes back the handle that process stored in the map struct, so the table must outlive
    // the instance.
    static LV2_URID mapCallback (LV2_URID_Map_Handle handle, const char* uri)
    {
        return static_cast<UridTable*> (handle)->map (uri);
    }

    static const char* unmapCallback (LV2_URID_Unmap_Handle handle, LV2_URID urid)
    {
        return static_cast<UridTable*> (handle)->unmap (urid);
    }

private:
    std::vector<std::string> uris;
};

// The options JUCE's LV2 wrapper reads at instantiation: block lengths and rate.
struct HostOptions
{
    // The options point at blockLength and rate inside this object, so it must stay in place while
    // the plug-in may read them. The three block-length keys share one value because no run
    // exceeds blockSize frames.
    HostOptions (UridTable& urids, int32_t blockSize, float sampleRate)
        : blockLength (blockSize), rate (sampleRate)
    {
        const LV2_URID intType = urids.map (LV2_ATOM__Int);
        const LV2_URID floatType = urids.map (LV2_ATOM__Float);
        for (const char* key : { LV2_BUF_SIZE__minBlockLength, LV2_BUF_SIZE__maxBlockLength, LV2_BUF_SIZE__nominalBlockLength })
            options.push_back ({ LV2_OPTIONS_INSTANCE, 0, urids.map (key), sizeof (int32_t), intType, &blockLength });
        options.push_back ({ LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_PARAMETERS__sampleRate), sizeof (float), floatType, &rate });
        // The zeroed entry ends the options array.
        options.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });
    }

    int32_t blockLength;
    float rate;
    std::vector<LV2_Options_Option> options;
};

struct AtomBuffer
{
    // 65536 / 8 = 8192 uint64_t words give 8-byte alignment for the sequence header.
    std::vector<uint64_t> storage = std::vector<uint64_t> (atomCapacity / sizeof (uint64_t));
    LV2_Atom_Sequence* sequence() { return reinterpret_cast<LV2_Atom_Sequence*> (storage.data()); }
};

// controls is indexed by port number across all ports. Atom buffers are held through unique_ptr,
// so their addresses survive growth of the atoms vector.
struct Ports
{
    std::vector<uint32_t> audioInputs, audioOutputs;
    std::vector<float> controls;
    std::vector<std::unique_ptr<AtomBuffer>> atoms;
    std::vector<std::pair<AtomBuffer*, bool>> atomRoles; // buffer, is input
};

// Owns the four port-class nodes and frees them when connectPorts returns.
struct Classes
{
    explicit Classes (LilvWorld* world)
        : audio (lilv_new_uri (world, LV2_CORE__AudioPort)),
          control (lilv_new_uri (world, LV2_CORE__ControlPort)),
          atom (lilv_new_uri (world, LV2_ATOM__AtomPort)),
          input (lilv_new_uri (world, LV2_CORE__InputPort))
    {
    }
    ~Classes()
    {
        for (LilvNode* node : { audio, control, atom, input })
            lilv_node_free (node);
    }
    LilvNode *audio, *control, *atom, *input;
};

// Audio ports are only recorded here and connected later by runBlocks. Control ports, input or
// output, get the plug-in's default value, or 0 where lilv reports NaN. An unknown port kind
// throws, so nothing runs.
void connectPorts (const LilvPlugin* plugin, LilvInstance* instance, LilvWorld* world, Ports& ports)
{
    const Classes classes (world);
    const uint32_t count = lilv_plugin_get_num_ports (plugin);
    std::vector<float> defaults (count, 0.0f);
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());
    // Sized once, before any address is handed out, so the pointers given to connect_port stay
    // valid.
    ports.controls.assign (count, 0.0f);

    for (uint32_t index = 0; index < count; ++index)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, index);
        const bool isInput = lilv_port_is_a (plugin, port, classes.input);
        if (lilv_port_is_a (plugin, port, classes.audio))
            (isInput ? ports.audioInputs : ports.audioOutputs).push_back (index);
        else if (lilv_port_is_a (plugin, port, classes.control))
        {
            ports.controls[index] = std::isnan (defaults[index]) ? 0.0f : defaults[index];
            lilv_instance_connect_port (instance, index, &ports.controls[index]);
        }
        else if (lilv_port_is_a (plugin, port, classes.atom))
        {
            ports.atoms.push_back (std::make_unique<AtomBuffer>());
            ports.atomRoles.emplace_back (ports.atoms.back().get(), isInput);
            lilv_instance_connect_port (instance, index, ports.atoms.back()->sequence());
        }
        else if (! lilv_port_is_a (plugin, port, classes.audio))
            throw std::runtime_error ("port " + std::to_string (index) + " is of a kind this host does not know");
    }
}

// Before each run: an empty event sequence in, the whole capacity out.
void resetAtoms (Ports& ports, UridTable& urids)
{
    for (auto& [buffer, isInput] : ports.atomRoles)
    {
        LV2_Atom_Sequence* sequence = buffer->sequence();
        sequence->atom.type = isInput ? urids.map (LV2_ATOM__Sequence) : urids.map (LV2_ATOM__Chunk);
        sequence->atom.size = isInput ? (uint32_t) sizeof (LV2_Atom_Sequence_Body)
                                      : (uint32_t) (atomCapacity - sizeof (LV2_Atom));
        sequence->body.unit = 0;
        sequence->body.pad = 0;
    }
}

// The file is run in blocks of blockSize frames with a shorter last block; for example, 1000
// frames in blocks of 256 run as 256, 256, 256, then 232. The plug-in is deactivated and activated
// again just before the block that contains restartFrame, so -1 never restarts.
WavAudio runBlocks (LilvInstance* instance, Ports& ports, UridTable& urids, const WavAudio& input, int blockSize,
                    long restartFrame)
{
    const size_t frames = input.frames();
    // The buffers are connected once at the full block size; a short last block uses only their
    // first n frames.
    std::vector<std::vector<float>> ins (ports.audioInputs.size(), std::vector<float> ((size_t) blockSize));
    std::vector<std::vector<float>> outs (ports.audioOutputs.size(), std::vector<float> ((size_t) blockSize));
    for (size_t i = 0; i < ins.size(); ++i)
        lilv_instance_connect_port (instance, ports.audioInputs[i], ins[i].data());
    for (size_t i = 0; i < outs.size(); ++i)
        lilv_instance_connect_port (instance, ports.audioOutputs[i], outs[i].data());

    WavAudio output;
    output.sampleRate = input.sampleRate;
    output.channels.assign (input.channels.size(), std::vector<float> (frames));

    lilv_instance_activate (instance);
    for (size_t start = 0; start < frames; start += (size_t) blockSize)
    {
        const size_t n = std::min ((size_t) blockSize, frames - start);
        if (restartFrame >= (long) start && restartFrame < (long) (start + n))
        {
            lilv_instance_deactivate (instance);
            lilv_instance_activate (instance);
        }
        for (size_t i = 0; i < ins.size(); ++i)
            std::copy_n (input.channels[std::min (i, input.channels.size() - 1)].begin() + (long) start, n, ins[i].begin());
        resetAtoms (ports, urids);
        lilv_instance_run (instance, (uint32_t) n);
        // Only as many outputs as the file has channels are kept, so a mono file keeps channel 0.
        for (size_t ch = 0; ch < output.channels.size(); ++ch)
            std::copy_n (outs[ch].begin(), n, output.channels[ch].begin() + (long) start);
    }
    lilv_instance_deactivate (instance);
    return output;
}

// Searches every bundle lilv can find for the URI. It then instantiates the plug-in with URID map
// and unmap, the options and boundedBlockLength, connects its ports and runs the whole file.
WavAudio process (const std::string& uri, int blockSize, const WavAudio& input, long restartFrame)
{
    LilvWorld* world = lilv_world_new();
    lilv_world_load_all (world);
    LilvNode* uriNode = lilv_new_uri (world, uri.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uriNode);
    lilv_node_free (uriNode);
    if (plugin == nullptr)
        throw std::runtime_error ("no LV2 plug-in " + uri + " on LV2_PATH");

    UridTable urids;
    LV2_URID_Map map { &urids, UridTable::mapCallback };
    LV2_URID_Unmap unmap { &urids, UridTable::unmapCallback };
    HostOptions options (urids, blockSize, (float) input.sampleRate);
    LV2_Feature mapFeature { LV2_URID__map, &map };
    LV2_Feature unmapFeature { LV2_URID__unmap, &unmap };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options.options.data() };
    // boundedBlockLength carries no data; only its presence in the list matters.
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };

    LilvInstance* instance = lilv_plugin_instantiate (plugin, input.sampleRate, features);
    if (instance == nullptr)
        throw std::runtime_error ("the plug-in could not be instantiated");

    Ports ports;
    connectPorts (plugin, instance, world, ports);
    // runBlocks copies output port ch into file channel ch, so there must be at least as many
    // outputs as channels.
    if (ports.audioOutputs.size() < input.channels.size())
        throw std::runtime_error ("the plug-in has fewer audio outputs than the file has channels");
    WavAudio output = runBlocks (instance, ports, urids, input, blockSize, restartFrame);

    lilv_instance_free (instance);
    lilv_world_free (world);
    return output;
}
} // namespace

// Returns 2 for bad arguments or an unreadable input, 1 when processing throws or the output
// cannot be written, and 0 on success.
int main (int argc, char** argv)
{
    if (argc != 5 && argc != 6)
    {
        std::fprintf (stderr, "Usage: quintaloom-lv2-host URI BLOCK_SIZE INPUT.wav OUTPUT.wav [RESTART_FRAME]\n");
        return 2;
    }
    const long restartFrame = argc == 6 ? std::atol (argv[5]) : -1;
    // A non-numeric block size parses as 0 and is rejected below.
    const int blockSize = std::atoi (argv[2]);
    const auto input = readWav (argv[3]);
    if (blockSize < 1 || ! input)
    {
        std::fprintf (stderr, "quintaloom-lv2-host: bad block size or unreadable WAV %s\n", argv[3]);
        return 2;
    }
    try
    {
        return writeFloatWav (argv[4], process (argv[1], blockSize, *input, restartFrame)) ? 0 : 1;
    }
    catch (const std::exception& error)
    {
        std::fprintf (stderr, "quintaloom-lv2-host: %s\n", error.what());
        return 1;
    }
}
