/*
 * Turns the render tool's command line into a RenderOptions and writes its help text.
 * parseRenderOptions walks the arguments once through an ArgumentReader. It tries each dashed
 * argument as a flag from flags, then as a value option from valueOptions, then as a parameter
 * option from parameterOptions, and keeps every other argument as a positional. The timing check
 * and the assignment of positionals wait until the walk is over, so options may come before or
 * after the files. The refusals made here are usage errors thrown at the first problem. usageText
 * prints the block-size limit and the gain range from the same constants the parser checks.
 */
#include "RenderOptions.h"

#include "ClosestName.h"
#include "FileNameText.h"
#include "SettingChanges.h"
#include "ToolError.h"

#include "parameters/DecimalText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>

namespace
{
// Accepts only base-10 text that strtol reads to its end, without a range error, within
// lowest..highest. The empty check is needed because strtol reads nothing from "" and leaves end
// on the terminator, which would pass as 0. For --block-size, "512" gives 512, while "512k", "" or
// "70000" (past maximumBlockSize) are refused.
int parseInteger (const std::string& option, const std::string& text, int lowest, int highest)
{
    char* end = nullptr;
    // strtol sets errno only on overflow, so a stale value left by an earlier call would refuse
    // good text unless errno is cleared first.
    errno = 0;
    const long value = std::strtol (text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < lowest || value > highest)
        throw usageError ("--" + option + " wants a whole number from " + std::to_string (lowest)
                          + " to " + std::to_string (highest) + ", not '" + text + "'");
    // The cast keeps the value because the check above holds it within the int bounds passed in.
    return (int) value;
}

// Compares the exact text, so "24" passes but "024" or " 24" is refused, and stoi below cannot
// fail.
int parseBits (const std::string& text)
{
    if (text != "16" && text != "24" && text != "32")
        throw usageError ("--bits wants 16, 24 or 32 (32 is floating point), not '" + text + "'");
    return std::stoi (text);
}

// Decibels as a musician writes them: -3.3, +2, -3.3dB, "-3.3 dB".
double parseGain (const std::string& text)
{
    // Works on a copy so that the error message can quote the text as it was given.
    std::string number = text;
    // The unit is recognised only by the last two characters, in any case (dB, DB, db).
    const bool unitGiven = number.size() >= 2 && std::tolower ((unsigned char) number[number.size() - 2]) == 'd'
                           && std::tolower ((unsigned char) number.back()) == 'b';
    if (unitGiven)
        number.erase (number.find_last_not_of (' ', number.size() - 3) + 1);
    const auto decibels = wholeFiniteDecimal (number);
    // Text that wholeFiniteDecimal cannot read and a value outside -60..+24 dB get the same
    // message, which quotes the original text.
    if (! decibels || *decibels < lowestGainDecibels || *decibels > highestGainDecibels)
        throw usageError ("--gain wants decibels from " + std::to_string ((int) lowestGainDecibels) + " to +"
                          + std::to_string ((int) highestGainDecibels) + " (-3.3 or -3.3dB), not '" + text + "'");
    return *decibels;
}

// Hands out the arguments; an option's value comes after '=' in the same
// argument or as the next argument, which must not itself be an option.
class ArgumentReader
{
public:
    // Keeps a reference, so the vector must outlive the reader; parseRenderOptions creates both in
    // one call.
    explicit ArgumentReader (const std::vector<std::string>& arguments) : arguments (arguments) {}

    bool done() const { return position >= arguments.size(); }
    // Does no bounds check; callers test done() first.
    const std::string& next() { return arguments[position++]; }

    // Holds the text after '=' of the argument now being parsed until valueFor takes it.
    void setInlineValue (std::optional<std::string> value) { inlineValue = std::move (value); }
    bool hasInlineValue() const { return inlineValue.has_value(); }

    // An inline value wins over the next argument, so --gain=-3 never looks ahead. std::exchange
    // empties it as it is taken, so it cannot pass on to a later option.
    std::string valueFor (const std::string& option)
    {
        if (inlineValue)
            return *std::exchange (inlineValue, std::nullopt);
        if (done())
            throw usageError ("--" + option + " needs a value");
        // Only a next argument that starts with "--" and has more after it is refused. Negative
        // values such as --gain -3.3 are therefore taken, and a bare "--" is taken as a value
        // instead of ending the options.
        if (arguments[position].size() > 2 && arguments[position].compare (0, 2, "--") == 0)
            throw usageError ("--" + option + " needs a value, not the option " + arguments[position]
                              + " (write --" + option + "=VALUE for a value that starts with --)");
        return next();
    }

private:
    const std::vector<std::string>& arguments;
    // Index of the next argument to hand out; only next() advances it.
    size_t position = 0;
    std::optional<std::string> inlineValue;
};

// Pairs a flag's name with the bool it sets in RenderOptions through a pointer to member, so
// applyFlag can handle every flag in one loop.
struct Flag
{
    const char* name;
    bool RenderOptions::*member;
};
// Flags are matched before value options and parameter options, so a parameter option that shares
// a name listed here can never be reached.
constexpr Flag flags[] = {
    { "same-length", &RenderOptions::sameLength }, { "quiet", &RenderOptions::quiet }, { "list", &RenderOptions::list },
    { "help", &RenderOptions::help },              { "version", &RenderOptions::version }, { "align", &RenderOptions::align },
    { "host-timing", &RenderOptions::hostTiming },
};

// apply also receives parameterOptions because --change resolves its SETTING against them while
// parsing. Captureless lambdas convert to this plain function pointer.
struct ValueOption
{
    const char* name;
    void (*apply) (RenderOptions&, const std::string& value, const std::vector<std::string>& parameterOptions);
};
// A repeated option is not refused: each later value overwrites the field, except --change, which
// appends. Every occurrence is also recorded in given.
const ValueOption valueOptions[] = {
    { "state", [] (RenderOptions& options, const std::string& value, const std::vector<std::string>&) { options.state = value; } },
    { "change", [] (RenderOptions& options, const std::string& value, const std::vector<std::string>& parameterOptions)
      { options.changes.push_back (parseSettingChange (value, parameterOptions)); } },
    { "midi", [] (RenderOptions& options, const std::string& value, const std::vector<std::string>&) { options.midiFile = value; } },
    { "plot", [] (RenderOptions& options, const std::string& value, const std::vector<std::string>&) { options.plotFile = value; } },
    { "out-dir", [] (RenderOptions& options, const std::string& value, const std::vector<std::string>&) { options.outputFolder = value; } },
    { "format", [] (RenderOptions& options, const std::string& value, const std::vector<std::string>&) { options.outputFormatName = value; } },
    { "gain", [] (RenderOptions& options, const std::string& value, const std::vector<std::string>&) { options.gainDecibels = parseGain (value); } },
    { "block-size", [] (RenderOptions& options, const std::string& value, const std::vector<std::string>&)
      { options.blockSize = parseInteger ("block-size", value, 1, maximumBlockSize); } },
    { "bits", [] (RenderOptions& options, const std::string& value, const std::vector<std::string>&) { options.bits = parseBits (value); } },
};

// Sets the matching flag and returns true; the value of the assignment is the true that is
// returned.
bool applyFlag (RenderOptions& options, const std::string& name)
{
    for (const auto& flag : flags)
        if (name == flag.name)
            return options.*flag.member = true;
    return false;
}

// The value is read only after the name matches, so a name that is not listed never consumes the
// argument after it.
bool applyValueOption (RenderOptions& options, const std::string& name, ArgumentReader& reader,
                       const std::vector<std::string>& parameterOptions)
{
    for (const auto& option : valueOptions)
        if (name == option.name)
        {
            const std::string value = reader.valueFor (name);
            option.apply (options, value, parameterOptions);
            // The raw text is recorded only after apply succeeds, so a value refused by parseGain,
            // parseInteger or parseBits never appears in given.
            options.given.push_back ({ name, value });
            return true;
        }
    return false;
}

// Keeps the raw value together with the parameter's index, which is its position in
// parameterOptions. Only the looksLikeFileName test is applied here.
bool applyParameterOption (RenderOptions& options, const std::string& name, ArgumentReader& reader,
                           const std::vector<std::string>& parameterOptions)
{
    const auto found = std::find (parameterOptions.begin(), parameterOptions.end(), name);
    if (found == parameterOptions.end())
        return false;
    const int index = (int) (found - parameterOptions.begin());
    const std::string value = reader.valueFor (name);
    // A value that looksLikeFileName flags is refused as a missing value instead of being kept as
    // a setting.
    if (looksLikeFileName (value))
        throw usageError ("--" + name + " needs a value; " + value + " is a file name");
    options.settings.push_back ({ index, name, value });
    options.given.push_back ({ name, value });
    return true;
}

// Offers names from all three kinds of option, so a misspelt flag, value option or parameter
// option can each be suggested. When closestName returns nothing, the message points to --help.
// The error is returned so that the caller throws it.
ToolError unknownOption (const std::string& name, const std::vector<std::string>& parameterOptions)
{
    std::vector<std::string> known = parameterOptions;
    for (const auto& flag : flags)
        known.push_back (flag.name);
    for (const auto& option : valueOptions)
        known.push_back (option.name);
    const auto meant = closestName (name, known);
    return usageError ("unknown option '--" + name + "'" + (meant ? "; did you mean --" + *meant + "?" : std::string (" (try --help)")));
}

void checkTiming (const RenderOptions& options)
{
    // Either flag is accepted alone. Given together they are refused even with --help, because
    // this check runs before takePositionals.
    if (options.align && options.hostTiming)
        throw usageError ("--align and --host-timing ask for different timings; give one of them");
}

void takePositionals (RenderOptions& options, const std::vector<std::string>& positionals)
{
    // With --help, --list or --version, any positionals are ignored and input, output and inputs
    // stay empty.
    if (options.help || options.list || options.version)
        return;
    // With --out-dir every positional is an input, kept in the order given, and at least one is
    // required.
    if (options.outputFolder)
    {
        if (positionals.empty())
            throw usageError ("--out-dir " + *options.outputFolder + ": name the input files to render into it");
        options.inputs = positionals;
        return;
    }
    // Without --out-dir, --format is refused rather than ignored.
    if (options.outputFormatName)
        throw usageError ("--format names the format of the files --out-dir writes; an OUTPUT's extension chooses its own");
    // A third file or a missing OUTPUT is refused.
    if (positionals.size() != 2)
        throw usageError ("expected an INPUT and an OUTPUT file, or input files and --out-dir DIR (try --help)");
    options.input = positionals[0];
    options.output = positionals[1];
}
} // namespace

// Options and positionals may be mixed. In "in.wav --gain -3 out.wav --quiet", the positionals are
// in.wav and out.wav, and -3 is taken as the gain.
RenderOptions parseRenderOptions (const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& parameterOptions)
{
    RenderOptions options;
    std::vector<std::string> positionals;
    ArgumentReader reader (arguments);
    // Set by a bare "--". From then on every argument, dashed or not, is a positional.
    bool optionsEnded = false;

    while (! reader.done())
    {
        // The reference stays valid because arguments is not changed during the walk.
        const std::string& argument = reader.next();
        // A lone "-", or any text that does not start with '-', is a positional.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-')
        {
            positionals.push_back (argument);
            continue;
        }
        if (argument == "--")
        {
            optionsEnded = true;
            continue;
        }
        // Single-dash arguments other than -h are refused outright, so a standalone "-5" is
        // refused as a positional. As an option's value it is taken by valueFor before it reaches
        // this point.
        const bool longOption = argument.compare (0, 2, "--") == 0;
        if (! longOption && argument != "-h")
            throw usageError ("unknown option '" + argument + "' (try --help)");
        // For "--pitch=+7", equals is 7, name is "pitch" and "+7" becomes the inline value. With
        // no '=', equals - 2 wraps to a huge count and substr takes the rest of the argument.
        const auto equals = argument.find ('=');
        const std::string name = longOption ? argument.substr (2, equals - 2) : "help";
        if (equals != std::string::npos)
            reader.setInlineValue (argument.substr (equals + 1));
        // A flag given a value, as in --quiet=yes, is refused. applyFlag has already set the flag,
        // but the throw ends parsing.
        if (reader.hasInlineValue() && applyFlag (options, name))
            throw usageError ("--" + name + " takes no value");
        // The kinds are tried in order: flag, value option, parameter option. A flag that reaches
        // this point has no inline value, so calling applyFlag again only sets it again.
        if (! applyFlag (options, name) && ! applyValueOption (options, name, reader, parameterOptions)
            && ! applyParameterOption (options, name, reader, parameterOptions))
            throw unknownOption (name, parameterOptions);
    }

    // Runs after the whole walk, so every flag is known before --align and --host-timing are
    // compared.
    checkTiming (options);
    takePositionals (options, positionals);
    return options;
}

// Lists the parameter options in parameterOptions order, each with its dashes, inside the text at
// "All parameter options:".
std::string usageText (const std::vector<std::string>& parameterOptions)
{
    std::string parameterList;
    for (const auto& option : parameterOptions)
        parameterList += " --" + option;

    return "Usage: quintaloom-render [options] INPUT OUTPUT\n"
           "       quintaloom-render [options] IN... --out-dir DIR\n"
           "Runs an audio file through the Quintaloom harmoniser, block by block, as a host would.\n"
           "\n"
           "INPUT: any file libsndfile reads (WAV, RF64, W64, AIFF, CAF, FLAC, Ogg Vorbis, Opus,\n"
           "MP3 and more), mono or stereo (mono runs the plug-in's mono layout, stereo its\n"
           "stereo layout, and \"MonoStereo\" \"Stereo\", one voice per channel, unless\n"
           "--mono-stereo or --state sets it). A channel that is silent while the other\n"
           "sounds is named in a warning. A file holding less audio than its header states\n"
           "is rendered as far as its data goes, with a warning. OUTPUT: WAV, AIFF or FLAC,\n"
           "chosen by its extension, with the input's sample rate and channel count. The\n"
           "output is in time with the input and as long as it (see --host-timing). A WAV\n"
           "output that the input's stated length may carry past the 4 GiB a WAV file can\n"
           "hold is written as RF64 (WAV with 64-bit sizes), as a line says before\n"
           "rendering; should it end up smaller, it is plain WAV.\n"
           "\n"
           "Parameters (one option each; --list shows ranges, defaults and choices):\n"
           "  --blend V              share of the shifted signal, 0..1, or in percent as the\n"
           "                         editor shows it (--blend 50%, \"74 % wet\")\n"
           "  --detune S             offset in semitones, -1..1, or in cents as the editor shows\n"
           "                         it, -100..100 (--detune 15c, \"-20 cents\", \"+23 cents\")\n"
           "  --pitch C              semitones (7, +7, -5; -12..+12; unison, octave, \"octave down\"),\n"
           "                         or a harmony by its degree (3rd, third, \"3rd harmony\") or its\n"
           "                         label (\"3rd Harmony +3/+4\"); a list (--pitch 3rd,5th) renders\n"
           "                         one voice per value, each a plug-in instance with the same\n"
           "                         settings and MIDI, from the same input, and mixes them: each\n"
           "                         instance's output counts 1/voices, so the dry signal keeps its\n"
           "                         Blend share and the voices split the wet share equally (for\n"
           "                         three equal parts from two voices, --blend 0.67)\n"
           "  --key C                a key by name (G, Em, F#, Gb, F#m, \"A minor\"; sharps or\n"
           "                         flats), its label (\"G  / Em\") or its index 0..11; a key\n"
           "                         named in flats is shown in flats (--key Bb: \"Bb / Gm\")\n"
           "  --formants C           shifted or shift (the default: the voice's formants move with\n"
           "                         its pitch) or kept, keep or preserve (they stay where the\n"
           "                         input had them, so a harmony keeps the singer's vowel and\n"
           "                         timbre, and intervals land in tune to the cent)\n"
           "  --transient-mode C, --mono-stereo C, --detect-mode C, --function-mode C\n"
           "                         a choice by its text, by words of it no other choice holds\n"
           "                         (--transient-mode off, --function-mode force), by an\n"
           "                         unambiguous start of it (--mono-stereo st), or by its 0-based index\n"
           "  Case and repeated blanks never matter. All parameter options:" + parameterList + "\n"
           "  --state TEXT|FILE      a state (up to nine comma-separated values from 0 to 1, as\n"
           "                         the plug-in saves it), or a file holding one, applied first;\n"
           "                         the parameter options then change it\n"
           "  --change T:SETTING=VALUE\n"
           "                         from T into the input on (seconds, 90.5; minutes and seconds,\n"
           "                         1:30; or h:mm:ss, 1:02:30), SETTING (a parameter option without\n"
           "                         its dashes, or state, in any case) takes VALUE, written as that\n"
           "                         option takes it (--change 1.5:pitch=5th, --change 1:30:key=G);\n"
           "                         the plug-in takes it before the block holding T, as from a\n"
           "                         host. Repeatable; changes at one time apply in the order given.\n"
           "                         Every voice takes a change; with several voices a change of\n"
           "                         pitch or of a state, which would give them all one pitch, is\n"
           "                         refused\n"
           "\n"
           "Rendering:\n"
           "  --midi FILE.mid        play a standard MIDI file's channel events (all tracks\n"
           "                         merged) into the plug-in, each in the block holding its time;\n"
           "                         the keys and the pitch wheel steer the keyboard modes\n"
           "  --block-size N         samples per block, 1.." + std::to_string (maximumBlockSize) + " (default 512)\n"
           "  --bits 16|24|32        output depth; 32 is floating point (WAV only); default:\n"
           "                         the input's depth and encoding (32-bit integer stays integer,\n"
           "                         floating point stays floating point; 24 where the output\n"
           "                         format cannot hold that)\n"
           "  --gain DB              the output's level, dry and wet parts alike, in dB from\n"
           "                         " + std::to_string ((int) lowestGainDecibels) + " to +" + std::to_string ((int) highestGainDecibels) + " (--gain -3.3, --gain=-3.3dB; default 0)\n"
           "  --align                the default: an output in time with the input and of its\n"
           "                         length, for stems: the voices run wet, their constant delay\n"
           "                         (each voice's own) is dropped from the start, and the dry\n"
           "                         signal is mixed in at the Blend, and at each change of it,\n"
           "                         by the renderer\n"
           "  --host-timing          what a host records instead: the plug-in's own mix, the\n"
           "                         voice arriving its delay late, and silence fed after the\n"
           "                         input (0.1 s, or the voice's delay if longer) so the delayed\n"
           "                         voice ends whole\n"
           "  --same-length          with --host-timing, write exactly the input's frame count,\n"
           "                         cutting the tail; the aligned output has that length anyway\n"
           "  --plot FILE.png        also draw the render: the input's detected pitch and each\n"
           "                         voice's output pitch, in its own colour, over time on a note\n"
           "                         grid (channel 1 of a stereo input), both where they sound in\n"
           "                         the output file; the rows span the notes sung, leaving out\n"
           "                         stray readings; the scale of the key shaded, following its\n"
           "                         changes, where a harmony follows it or --key or a change\n"
           "                         names one; keys held in the --midi file; each change marked\n"
           "                         where it applied; written\n"
           "                         with the output, or neither is; a PNG that cannot be written\n"
           "                         is refused before rendering; with --out-dir, a folder that\n"
           "                         gets one picture per input, DIR/NAME.png\n"
           "  --out-dir DIR          render each input given into DIR under its own name (take.flac\n"
           "                         -> DIR/take.wav), two at a time, making DIR if it is missing;\n"
           "                         a file that fails is reported with its name and the others go\n"
           "                         on; a summary line ends the run. Refused before rendering, each\n"
           "                         named: two inputs of one name, an output over an input, and a\n"
           "                         DIR that cannot be made or written\n"
           "  --format wav|aiff|flac with --out-dir, the outputs' format (default wav)\n"
           "  --quiet                neither the line of settings the render starts with (each\n"
           "                         fixed interval named: \"+5\" (a fourth)), nor the\n"
           "                         lines saying a folder was made or RF64 is written, nor the\n"
           "                         progress bar (shown only when standard error is a terminal);\n"
           "                         warnings remain\n"
           "  --list                 print every parameter with its range, default and choices\n"
           "  --help, -h             this text\n"
           "  --version              the program's version\n"
           "  Every option takes its value as the next argument or after '=' (--pitch=+7).\n"
           "\n"
           "A warning says by how many dB an output peaks past full scale (clipped in an\n"
           "integer file, kept in a floating-point one) and the --gain that keeps it within,\n"
           "and what the render assumes where the command line is silent or says a thing\n"
           "twice, without changing the output: an option given more than once\n"
           "(only the last counts; --change may repeat, and several voices are one list,\n"
           "--pitch 3rd,5th); a harmony with no --key (it follows the key the settings hold, C by\n"
           "default); --midi while \"Function Mode\" is \"Normal Mode\" (the file is not\n"
           "heard); a keyboard mode with no --midi (no key is held: the keyboard counts as\n"
           "C, and Keyboard-Force puts every note on C).\n"
           "\n"
           "Exit status: 0 done; 2 wrong command line; 1 a file could not be read or written\n"
           "(with --out-dir: any file). The output appears only when the render succeeded; an\n"
           "existing file is replaced only then, and the input is never overwritten.\n";
}
