/*
 * Gives the microphone tests an observable device and the filters to drive it. ObservedMicrophone
 * reads the stored sound level and picture through the frame store probe. BindFirstMicrophone
 * binds the first enumerated audio input twice, once for live capture and once for recording.
 * AlsaMicrophone first registers a scripted ALSA device with the given samples, then binds the
 * filters and initialises the device with both filters, its notify window and its storage folder.
 */
#include "observed_microphone.h"

#include <cwchar>

#include "platform/media/device_enumerator.h"
#include "tests/engine/device/kit/frame_store_probe.h"

namespace kestrova::testing {

using namespace media;

int ObservedMicrophone::SoundLevel() {
    return frames_.SoundLevel();
}

std::vector<uint8_t> ObservedMicrophone::Picture() {
    return FrameStoreProbe::Picture(frames_);
}

imaging::BitmapInfoHeader ObservedMicrophone::PictureHeader() {
    return FrameStoreProbe::PictureHeader(frames_);
}

BoundMicrophone BindFirstMicrophone() {
    SystemDeviceEnum enumerator;
    std::vector<std::shared_ptr<IMoniker>> monikers;
    BoundMicrophone bound;  // none bound when there is no microphone to bind
    // Binding happens only when enumeration succeeds and finds at least one moniker; otherwise
    // both filters stay null.
    if (SUCCEEDED(enumerator.CreateClassEnumerator(CLSID_AudioInputDeviceCategory, &monikers)) &&
        !monikers.empty()) {
        monikers[0]->BindToObject(&bound.live);
        monikers[0]->BindToObject(&bound.recording);
    }
    return bound;
}

AlsaMicrophone::AlsaMicrophone(const std::vector<int16_t>& pattern, int repeats) {
    // The ALSA device is added before BindFirstMicrophone enumerates, so that it can be among the
    // monikers that enumeration returns.
    alsa.Add("deskmic", "Desk Microphone", pattern, repeats);
    filters = BindFirstMicrophone();
    MicrophoneParams params;
    params.captureFilter = filters.live;
    params.recordingCaptureFilter = filters.recording;
    std::wcsncpy(params.friendlyName, L"Desk Microphone", 255);
    std::wcsncpy(params.deviceKey, L"0 Desk Microphone", 255);
    params.frameSize = 2;
    params.notifyWindow = notes.window();
    std::wcsncpy(params.storageFolder, storage.path().c_str(), 1023);
    params.pictureResourceId = kMicrophoneSymbolResource;
    device.Init(&params);
}

}  // namespace kestrova::testing
