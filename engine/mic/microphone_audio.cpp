// The microphone's grabber callback: the sound level of each delivered buffer and its level picture.
#include "engine/mic/microphone_device.h"
#include "engine/mic/sound_level.h"

namespace kestrova {

void MicrophoneDevice::OnAudioBuffer(const uint8_t* buffer, long length) {
    frames_.PublishSoundLevel(SoundLevelOf(PeakOfBuffer(buffer, length), GetSensitivity()));
    // The views are told also when there was no memory for the picture.
    Notify(GetNotifyWindow(), kNotifyFrame, 0);
}

}  // namespace kestrova
