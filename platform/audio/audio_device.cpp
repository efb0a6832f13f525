/*
 * Connects a render function to SDL's audio output. Open returns null when no usable driver or
 * device is found, so callers must be able to run without one. The device opens paused; after
 * Start, SDL calls Callback on its own thread, which passes the buffer to the stored function
 * until the destructor closes the device.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <string_view>

#include "platform/core/log.h"

namespace plat {

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate, int bufferFrames, RenderFunction render) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(LogLevel::Info, "No sound device ({}); sound plays on in silence", SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // The driver name may be null, and a string_view must not be built from a null pointer.
    std::string_view name = driver ? driver : "";
    // The dummy and disk drivers run on a clock of their own; silence on the host's clock is more useful.
    if (name.empty() || name == "dummy" || name == "disk") {
        Log(LogLevel::Info, "Sound driver '{}' has no device; sound plays on in silence", name);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice);
    device->render_ = std::move(render);
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = &AudioDevice::Callback;
    // SDL keeps this raw pointer. The object lives on the heap, so its address holds when the
    // unique_ptr is moved.
    wanted.userdata = device.get();
    SDL_AudioSpec given{};
    // Only the rate may differ from the request; SDL converts format and channels itself, so the
    // callback can rely on stereo floats.
    device->id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &given, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->id_ == 0) {
        Log(LogLevel::Info, "No sound device ({}); sound plays on in silence", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->sampleRate_ = given.freq;
    return device;
}

AudioDevice::~AudioDevice() {
    // Closing waits for a running callback to end, so it has to happen before render_ is
    // destroyed.
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start() {
    SDL_PauseAudioDevice(id_, 0);
}

void AudioDevice::Callback(void* user, unsigned char* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(user);
    // SDL counts bytes: 4096 of them are 1024 floats, or 512 stereo frames.
    std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
    device->render_(out);
}

}  // namespace plat
