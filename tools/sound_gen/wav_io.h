#pragma once

#include "synth.h"

#include <string>

namespace sound_gen {

/// Writes 16-bit PCM at kSampleRate; samples are held within the 16-bit range. False with a message on failure.
bool WriteWav(const std::string& path, const Sound& sound, std::string& error);
/// Reads a 16-bit PCM WAV file into floats (x / 32768). False with a message for a missing, malformed or
/// unsupported file.
bool ReadWav(const std::string& path, Sound& sound, int& sampleRate, std::string& error);

} // namespace sound_gen
