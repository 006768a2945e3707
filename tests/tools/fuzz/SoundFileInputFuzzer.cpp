// libFuzzer harness for the renderer's input path: any bytes, opened and
// read to their end exactly as the renderer reads an input file. A refusal
// (an I/O error) is a correct answer; a crash, a sanitizer report or a hang
// (libFuzzer's -timeout) is a fault.

#include "render/SoundFileInput.h"
#include "render/ToolError.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int64_t blockFrames = 512;

// The input as a file of its own in memory, named as the renderer names files.
std::string memoryFile (const uint8_t* data, size_t size)
{
    static const int descriptor = memfd_create ("fuzz-input", 0);
    if (descriptor < 0 || ftruncate (descriptor, 0) != 0 || pwrite (descriptor, data, size, 0) != (ssize_t) size)
        std::abort();
    return "/proc/self/fd/" + std::to_string (descriptor);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    try
    {
        SoundFileInput input (memoryFile (data, size));
        std::vector<float> block ((size_t) (blockFrames * input.channels()));
        while (input.read (block.data(), blockFrames) == blockFrames)
        {
        }
    }
    catch (const ToolError&)
    {
    }
    return 0;
}
