/*
 * Reads a piece of music from JSON and renders it into a looping mono clip. Reading checks
 * everything the renderer relies on: known instruments, arranged sections that have steps, and a
 * bounded length. The clip is created with its frame count at once, while its samples come from a
 * MusicRender that the clip's maker calls repeatedly. Each call does a share of the work and keeps
 * its place in members: first all notes are added to a floating-point mix, then the tail is folded
 * onto the start, then the mix becomes 16-bit samples.
 */
#include "platform/audio/Music.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"

namespace Engine::Audio {

size_t MusicParameters::SectionSteps(const std::string& section) const {
    size_t steps = 0;
    auto it = sections.find(section);
    // An unknown section, or one with only empty rows, counts as 0 steps; ReadMusicParameters uses
    // that to refuse it.
    if (it != sections.end())
        for (const auto& [instrument, row] : it->second) steps = std::max(steps, row.size());
    return steps;
}

double MusicParameters::Length() const {
    size_t steps = 0;
    for (const std::string& section : arrangement) steps += SectionSteps(section);
    // At tempo 120 with 4 steps per beat a step is 60 / 120 / 4 = 0.125 s, so a 16-step section
    // arranged twice lasts 32 steps, or 4 s.
    return static_cast<double>(steps) * StepSeconds();
}

bool IsMusic(const nlohmann::json& j) { return j.is_object() && j.value("type", std::string()) == "music"; }

namespace {

// Bars of a list are joined without a gap, and any whitespace separates steps: "0 . 0,7" gives
// three steps holding one, no and two notes.
std::vector<MusicParameters::Step> ReadRow(const nlohmann::json& j, const std::string& what) {
    std::vector<std::string> texts;
    if (j.is_string())
        texts.push_back(j.get<std::string>());
    else if (j.is_array())
        for (const auto& bar : j) {
            if (!bar.is_string()) throw DataError(what + ": expected a row of steps as text");
            texts.push_back(bar.get<std::string>());
        }
    else
        throw DataError(what + ": expected a row of steps as text, or a list of them");
    std::vector<MusicParameters::Step> steps;
    for (const std::string& text : texts) {
        std::istringstream in(text);
        std::string token;
        while (in >> token) {
            MusicParameters::Step step;
            if (token != ".") {
                std::istringstream chord(token);
                std::string note;
                while (std::getline(chord, note, ',')) {
                    try {
                        size_t used = 0;
                        step.notes.push_back(std::stof(note, &used));
                        // stof stops quietly at the first character it cannot use: "4x" reads as 4
                        // with one character used of two. Throwing here sends it to the handler
                        // below, like text that is no number at all.
                        if (used != note.size()) throw std::invalid_argument(note);
                    } catch (const std::exception&) {
                        throw DataError(what + ": \"" + token + "\" is not a note, a chord (0,4,7) or a rest (.)");
                    }
                }
            }
            steps.push_back(std::move(step));
        }
    }
    return steps;
}

}  // namespace

MusicParameters ReadMusicParameters(const nlohmann::json& j, const std::string& what) {
    MusicParameters m;
    try {
        for (const auto& [key, value] : j.items()) {
            if (key == "type" || key == "name") continue;
            if (key == "tempo")
                m.tempo = value.get<float>();
            else if (key == "stepsPerBeat")
                m.stepsPerBeat = value.get<int>();
            else if (key == "sampleRate")
                m.sampleRate = value.get<int>();
            else if (key == "arrangement")
                m.arrangement = value.get<std::vector<std::string>>();
            else if (key == "instruments") {
                for (const auto& [name, entry] : value.items()) {
                    if (!entry.is_object()) throw DataError(what + ": instruments." + name + ": expected an object");
                    MusicParameters::Instrument instrument;
                    nlohmann::json sound = entry;
                    if (sound.contains("length")) instrument.length = sound["length"].get<float>();
                    if (sound.contains("gain")) instrument.gain = sound["gain"].get<float>();
                    if (sound.contains("notes"))
                        throw DataError(what + ": instruments." + name + ": an instrument's notes are in the sections");
                    // These two belong to the music, so they leave the copy before the synth
                    // reader sees it.
                    sound.erase("length");
                    sound.erase("gain");
                    sound["noteLength"] = 1.0f;  // set per note from the tempo
                    instrument.sound = ReadSynthParameters(sound, what + ": instruments." + name);
                    if (instrument.length <= 0)
                        throw DataError(what + ": instruments." + name + ": length must be positive");
                    m.instruments[name] = instrument;
                }
            } else if (key == "sections") {
                for (const auto& [section, rows] : value.items()) {
                    if (!rows.is_object())
                        throw DataError(what + ": sections." + section + ": expected rows by instrument");
                    for (const auto& [instrument, row] : rows.items())
                        m.sections[section][instrument] =
                            ReadRow(row, what + ": sections." + section + "." + instrument);
                }
            } else {
                throw DataError(what + ": unknown music parameter \"" + key + "\"");
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // A value of the wrong JSON type ends up here and leaves as a DataError that names the
        // file.
        throw DataError(what + ": " + e.what());
    }
    if (m.tempo <= 0 || m.stepsPerBeat <= 0 || m.sampleRate < 8000 || m.sampleRate > 96000)
        throw DataError(what + ": music needs a positive tempo and steps per beat, and a sample rate of 8000 to 96000");
    // References between parts wait until every key is read: the JSON object iterates in key
    // order, so the arrangement comes before the instruments and sections it depends on.
    for (const auto& [section, rows] : m.sections)
        for (const auto& [instrument, row] : rows)
            if (!m.instruments.count(instrument))
                throw DataError(what + ": sections." + section + " plays \"" + instrument +
                                "\", which is not an instrument");
    if (m.arrangement.empty()) throw DataError(what + ": the arrangement lists no section");
    // The renderer looks sections and instruments up with at(), which would throw in the middle of
    // making the clip if a name were missing.
    for (const std::string& section : m.arrangement)
        if (!m.sections.count(section) || m.SectionSteps(section) == 0)
            throw DataError(what + ": the arrangement names \"" + section + "\", which is not a section with steps");
    // Bounds the buffers as well: ten minutes at 22050 Hz is already 13,230,000 samples.
    if (m.Length() > 600) throw DataError(what + ": music of at most ten minutes");
    return m;
}

namespace {

// Renders the music a few notes at a time, in the order a single pass would take them (the
// noise runs through every note, so the order makes the sound), then squeezes the mix into
// samples a stretch at a time: a long piece can be made between frames.
class MusicRender {
public:
    // The noise starts from the name, so the same name begins with the same noise state.
    // _stepFrames reads _m, not the moved-from argument, and relies on _m being declared before
    // it.
    MusicRender(const std::string& name, MusicParameters m, size_t frames)
        : _m(std::move(m)),
          _frames(frames),
          _noise(static_cast<uint32_t>(std::hash<std::string>{}(name))),
          _stepFrames(_m.StepSeconds() * _m.sampleRate) {}

    // One share of the work; true once `out` holds the samples.
    bool Step(std::vector<int16_t>& out) {
        // The note limit is tested after a whole step, so a chord can pass it: 22 notes followed
        // by a chord of four end the share at 26. Rests count for nothing.
        constexpr size_t NotesAShare = 24, SamplesAShare = 1 << 16;
        size_t notes = 0;
        // Nothing is held until the first share: a clip that never plays costs no memory.
        if (!_begun) {
            // Room for the notes that ring past the end too: the mix never moves while it grows.
            size_t longest = 0;
            for (const auto& [name, instrument] : _m.instruments)
                longest = std::max(longest, static_cast<size_t>(instrument.length * _stepFrames) + 1);
            _mix.reserve(_frames + longest + 1);
            _mix.assign(_frames, 0.0);
            _begun = true;
        }
        while (_section < _m.arrangement.size()) {
            const std::string& section = _m.arrangement[_section];
            const auto& rows = _m.sections.at(section);
            const size_t steps = _m.SectionSteps(section);
            // Rows of a section sound together, so each is laid down from the same _sectionStart,
            // which moves on only after the last row.
            if (_row >= rows.size()) {
                _sectionStart += steps;
                ++_section;
                _row = _step = 0;
                continue;
            }
            const auto& [instrumentName, row] = *std::next(rows.begin(), static_cast<std::ptrdiff_t>(_row));
            // Skipping an empty row also keeps the modulo below from dividing by zero.
            if (row.empty() || _step >= steps) {
                ++_row;
                _step = 0;
                continue;
            }
            const auto& instrument = _m.instruments.at(instrumentName);
            const size_t noteFrames = std::max<size_t>(1, static_cast<size_t>(instrument.length * _stepFrames));
            // Shorter rows repeat: in a 16-step section, step 6 of a four-step row plays its entry
            // 2.
            const MusicParameters::Step& step = row[_step % row.size()];
            // Rounded from the start of the piece rather than added up step by step, so rounding
            // errors do not build up. With 2756.25 frames a step, step 3 starts at frame 8269.
            const size_t at =
                static_cast<size_t>(std::lround(static_cast<double>(_sectionStart + _step) * _stepFrames));
            for (float note : step.notes)
                AddNote(_mix, at, instrument.sound, note, noteFrames, _m.sampleRate, _noise, instrument.gain);
            // Moves on before the share can end, so the next call does not play this step again.
            ++_step;
            notes += step.notes.size();
            if (notes >= NotesAShare) return false;
        }
        if (!_folded) {
            // What rings past the end comes in again at the start: the loop has no seam.
            for (size_t i = _frames; i < _mix.size(); ++i) _mix[i % _frames] += _mix[i];
            _mix.resize(_frames);
            _samples.resize(_frames);
            _folded = true;
        }
        // Loud passages are squeezed softly instead of clipped.
        const size_t end = std::min(_frames, _squeezed + SamplesAShare);
        // tanh stays within -1 and 1, so the result fits 16 bits however loud the mix: 1.0 becomes
        // 24955 and 2.0 becomes 31588.
        for (; _squeezed < end; ++_squeezed)
            _samples[_squeezed] = static_cast<int16_t>(std::lround(std::tanh(_mix[_squeezed]) * 32767.0));
        if (_squeezed < _frames) return false;
        // The buffers are given away, so a render delivers its samples once.
        out = std::move(_samples);
        _mix = {};
        return true;
    }

private:
    const MusicParameters _m;
    const size_t _frames;
    std::vector<double> _mix;
    std::vector<int16_t> _samples;
    uint32_t _noise;
    const double _stepFrames;
    size_t _section = 0, _row = 0, _step = 0;  // the next note: arrangement entry, row in it, step in the row
    size_t _sectionStart = 0;                  // in steps
    bool _begun = false, _folded = false;
    size_t _squeezed = 0;
};

}  // namespace

AudioClipPtr SynthesizeMusic(const std::string& name, const MusicParameters& music) {
    // At least one frame, because the renderer takes indexes modulo this count.
    const size_t frames = std::max<size_t>(1, static_cast<size_t>(std::lround(music.Length() * music.sampleRate)));
    // Shared, so that copies of the callable below carry on the same progress instead of starting
    // over.
    auto render = std::make_shared<MusicRender>(name, music, frames);
    return std::make_shared<AudioClip>(
        name, frames, music.sampleRate, 1,
        AudioClip::PiecewiseMaker([render](std::vector<int16_t>& out) { return render->Step(out); }));
}

}  // namespace Engine::Audio
