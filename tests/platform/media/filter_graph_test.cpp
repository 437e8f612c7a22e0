/*
 * Builds small graphs of a virtual camera, a Sample Grabber and a Null Renderer, and checks the
 * filter graph's rules. These are unique filter names, one graph per filter, connections only over
 * a type both pins accept, a Video Converter put in between a YUY2 camera and an RGB24 grabber,
 * pins that do not change while running, and callbacks that end once Stop returns. CameraGraph
 * adds the three filters to one graph and sets the grabber's accepted type and callback. Connect
 * then renders camera to grabber, and only after that grabber to renderer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/media/capture_graph_builder.h"
#include "platform/media/filter_classes.h"
#include "platform/media/null_renderer.h"
#include "platform/media/sample_grabber.h"
#include "platform/media/virtual/virtual_camera.h"
#include "tests/platform/media/graph_helpers.h"
#include "tests/platform/media/support/free_running_clock.h"

namespace kestrova::mediatest {
namespace {

using namespace media;

// Only the major type and subtype are filled in; every other field keeps AM_MEDIA_TYPE's defaults.
AM_MEDIA_TYPE Pattern(MajorType major, SubType sub) {
    AM_MEDIA_TYPE t;
    t.majortype = major;
    t.subtype = sub;
    return t;
}

// A camera feeding a Sample Grabber that feeds a Null Renderer.
struct CameraGraph {
    // Members are built in the order they are declared, so the graph and all three filters exist
    // before the constructor adds them.
    std::shared_ptr<FilterGraph> graph = std::make_shared<FilterGraph>();
    CaptureGraphBuilder builder;
    std::shared_ptr<IBaseFilter> camera = std::make_shared<VirtualCamera>();
    std::shared_ptr<SampleGrabber> grabber = std::make_shared<SampleGrabber>();
    std::shared_ptr<IBaseFilter> renderer = std::make_shared<NullRenderer>();
    CountingCallback callback;

    // Passing MEDIASUBTYPE_None leaves the subtype open, and the grabber then takes the camera's
    // first format, YUY2, as it is.
    explicit CameraGraph(SubType accepted = MEDIASUBTYPE_RGB24) {
        EXPECT_EQ(builder.SetFiltergraph(graph), S_OK);
        EXPECT_EQ(graph->AddFilter(camera, L"Video Capture"), S_OK);
        EXPECT_EQ(graph->AddFilter(grabber, L"Sample Grabber"), S_OK);
        EXPECT_EQ(graph->AddFilter(renderer, L"Null"), S_OK);
        grabber->SetMediaType(Pattern(MEDIATYPE_Video, accepted));
        grabber->SetCallback(&callback, 1);
    }
    // Returns the first failure; the grabber-to-renderer leg is tried only once the camera's
    // capture stream reaches the grabber.
    HRESULT Connect() {
        const HRESULT hr =
            builder.RenderStream(PIN_CATEGORY_CAPTURE, MEDIATYPE_Video, camera.get(), nullptr, grabber.get());
        if (FAILED(hr)) return hr;
        return builder.RenderStream(PIN_CATEGORY_None, MEDIATYPE_None, grabber.get(), nullptr,
                                    renderer.get());
    }
};

TEST(FilterGraph, NamesAreUniqueAndFoundAndRemovingAFilterFreesItsPeers) {
    FilterGraph graph;
    auto first = std::make_shared<NullRenderer>();
    auto second = std::make_shared<NullRenderer>();
    auto grabber = std::make_shared<SampleGrabber>();
    ASSERT_EQ(graph.AddFilter(first, L"Null"), S_OK);
    ASSERT_EQ(graph.AddFilter(second, L"Null"), S_OK);
    ASSERT_EQ(graph.AddFilter(grabber, L"Grabber"), S_OK);
    // A repeated name gets a four-digit number appended, so the second "Null" becomes "Null 0001".
    EXPECT_EQ(second->Name(), L"Null 0001");
    // `first` already belongs to this graph, so adding it again fails whatever the name.
    EXPECT_EQ(graph.AddFilter(first, L"Again"), E_INVALIDARG);  // one graph per filter

    std::shared_ptr<IBaseFilter> found;
    EXPECT_EQ(graph.FindFilterByName(L"Null 0001", &found), S_OK);
    EXPECT_EQ(found, second);
    // Lookup is case-sensitive, and a miss sets the out pointer to null.
    EXPECT_EQ(graph.FindFilterByName(L"null", &found), VFW_E_NOT_FOUND);
    EXPECT_EQ(found, nullptr);

    // The grabber's input is unconnected, so its output has no type to propose.
    ASSERT_EQ(graph.ConnectDirect(grabber->FindPin(L"Output"), first->GetPin(0), nullptr),
              VFW_E_NO_ACCEPTABLE_TYPES)
        << "a grabber without input proposes nothing";
    // Once removed, the filter has no graph and its name is no longer found.
    ASSERT_EQ(graph.RemoveFilter(second.get()), S_OK);
    EXPECT_EQ(second->Graph(), nullptr);
    EXPECT_EQ(graph.FindFilterByName(L"Null 0001", &found), VFW_E_NOT_FOUND);
}

TEST(FilterGraph, PinsConnectOnlyWithATypeBothSidesAccept) {
    CameraGraph audioOnly;
    // Set to accept audio, the grabber refuses every video type the camera offers.
    audioOnly.grabber->SetMediaType(Pattern(MEDIATYPE_Audio, MEDIASUBTYPE_PCM));
    IPin* capture = audioOnly.camera->GetPin(0);
    EXPECT_EQ(audioOnly.graph->ConnectDirect(capture, audioOnly.grabber->FindPin(L"Input"), nullptr),
              VFW_E_NO_ACCEPTABLE_TYPES);
    // An input pin cannot start a connection to an output pin.
    EXPECT_EQ(audioOnly.graph->ConnectDirect(audioOnly.grabber->FindPin(L"Input"), capture, nullptr),
              VFW_E_INVALID_DIRECTION);

    CameraGraph g(MEDIASUBTYPE_None);
    ASSERT_EQ(g.Connect(), S_OK);
    AM_MEDIA_TYPE type;
    ASSERT_EQ(g.grabber->GetConnectedMediaType(&type), S_OK);
    EXPECT_EQ(type.subtype, MEDIASUBTYPE_YUY2) << "the camera's first format, taken as it is";
    // `capture` belongs to audioOnly's graph, not to g's, so g's graph refuses it.
    EXPECT_EQ(g.graph->ConnectDirect(capture, audioOnly.grabber->FindPin(L"Input"), nullptr),
              VFW_E_NOT_IN_GRAPH);
    // The camera's capture pin is already connected, so rendering from it again finds no free pin.
    EXPECT_EQ(g.builder.RenderStream(PIN_CATEGORY_CAPTURE, MEDIATYPE_Video, g.camera.get(), nullptr,
                                     g.renderer.get()),
              VFW_E_NOT_FOUND)
        << "the capture pin is taken";
}

TEST(FilterGraph, ACameraFormatThatTheReceiverCannotTakeGoesThroughAConverter) {
    ScopedFreeRunningClock clock;
    CameraGraph g;  // YUY2 camera, RGB24 grabber
    ASSERT_EQ(g.Connect(), S_OK);
    std::shared_ptr<IBaseFilter> converter;
    // The graph adds the converter it inserts under the name "Video Converter".
    EXPECT_EQ(g.graph->FindFilterByName(L"Video Converter", &converter), S_OK);
    AM_MEDIA_TYPE type;
    ASSERT_EQ(g.grabber->GetConnectedMediaType(&type), S_OK);
    EXPECT_EQ(type.subtype, MEDIASUBTYPE_RGB24);
    EXPECT_EQ(type.VideoInfo()->bmiHeader.biWidth, 640);
    EXPECT_EQ(type.VideoInfo()->bmiHeader.biHeight, 480);
    g.grabber->SetBufferSamples(true);
    // RunFor must see at least two frames pass through the converter, each a full 640x480 RGB24
    // frame.
    ASSERT_GE(RunFor(*g.graph, g.callback, 2), 2);
    EXPECT_EQ(g.callback.lastLength.load(), kFrameBytes640x480);

    // The picture's first bar is light grey; the last stored row is the picture's top row.
    long size = kFrameBytes640x480;
    std::vector<uint8_t> frame(size);
    ASSERT_EQ(g.grabber->GetCurrentBuffer(&size, frame.data()), S_OK);
    // Row 479 is the last of 480 rows of 640 pixels at 3 bytes each; finding the top row there
    // means the frame is stored bottom-up.
    const uint8_t* topLeft = &frame[479 * 640 * 3];
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(topLeft[c], 191, 3);
}

TEST(FilterGraph, WithoutAConverterClassTheFormatsDoNotConnect) {
    // Registering a null factory removes the converter class; the factory returned here is
    // registered again at the end of the test.
    const FilterFactory saved = RegisterFilterClass(CLSID_VideoConverter, nullptr);
    CameraGraph g;
    EXPECT_EQ(g.Connect(), VFW_E_CANNOT_CONNECT);
    // The failed connection adds no converter, leaving only the three filters CameraGraph added.
    EXPECT_EQ(g.graph->Filters().size(), 3u);
    RegisterFilterClass(CLSID_VideoConverter, saved);
}

TEST(FilterGraph, NoCallbackRunsOnceStopReturnedAndTheGraphRunsAgain) {
    CameraGraph g;
    // Each run streams on a thread of its own. A callback knows its run by the run that was starting when
    // its thread first called, and is late when that run's Stop has already returned.
    std::atomic<int> starting{0};
    std::atomic<int> stoppedRuns{0};
    std::atomic<bool> lateCall{false};
    g.callback.paint = [&](uint8_t*, long) {
        // A thread_local initialises once per thread, on its first call, so it keeps the run that
        // was starting when that streaming thread began.
        thread_local const int run = starting.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // be inside the callback when Stop comes
        // run < stoppedRuns means the Stop of this callback's own run has already returned.
        if (run < stoppedRuns.load()) lateCall = true;
    };
    ASSERT_EQ(g.Connect(), S_OK);
    // Two runs, then a third as the sentinel: a callback of the second run that Stop let through would
    // come within the third run's first frames, as one of the first run would within the second's.
    for (int run = 0; run < 3; ++run) {
        // Set before Run, so that the run's new streaming thread reads this run's number.
        starting = run;
        const int before = g.callback.count.load();
        ASSERT_EQ(g.graph->Run(), S_OK);
        EXPECT_EQ(g.graph->Run(), S_OK) << "running twice is fine";
        // Two more frames than before this run show that this run itself streams.
        ASSERT_TRUE(testing::WaitUntil([&] { return g.callback.count.load() >= before + 2; }));
        ASSERT_EQ(g.graph->Stop(), S_OK);
        // Raised only after Stop returns, so any callback of this run that still sees it was not
        // waited for.
        stoppedRuns = run + 1;
    }
    EXPECT_FALSE(lateCall.load());
    EXPECT_EQ(g.graph->Stop(), S_OK) << "stopping a stopped graph is fine";
}

TEST(FilterGraph, PinsDoNotChangeWhileTheGraphRuns) {
    ScopedFreeRunningClock clock;
    CameraGraph g;
    ASSERT_EQ(g.Connect(), S_OK);
    ASSERT_EQ(g.graph->Run(), S_OK);
    EXPECT_EQ(g.graph->Disconnect(g.camera->GetPin(0)), VFW_E_NOT_STOPPED);
    // Adding or removing a filter while running is refused the same way as disconnecting a pin.
    EXPECT_EQ(g.graph->AddFilter(std::make_shared<NullRenderer>(), L"Late"), VFW_E_NOT_STOPPED);
    EXPECT_EQ(g.graph->RemoveFilter(g.renderer.get()), VFW_E_NOT_STOPPED);
    g.graph->Stop();
    // The camera's peer is the converter's input, since the YUY2 camera needed converting for the
    // RGB24 grabber; disconnecting one end must clear both.
    IPin* converterInput = g.camera->GetPin(0)->ConnectedTo();
    EXPECT_EQ(g.graph->Disconnect(g.camera->GetPin(0)), S_OK);
    EXPECT_FALSE(g.camera->GetPin(0)->IsConnected());
    EXPECT_FALSE(converterInput->IsConnected());
}

TEST(FilterGraph, OneShotTakesOneSampleAndReportsCompletion) {
    CameraGraph g;
    // After its first sample the grabber ends the stream, which the graph reports as EC_COMPLETE.
    g.grabber->SetOneShot(true);
    ASSERT_EQ(g.Connect(), S_OK);
    ASSERT_EQ(g.graph->Run(), S_OK);
    long code = 0;
    intptr_t p1 = 0, p2 = 0;
    // Waits up to 5000 ms for the next event of the graph.
    ASSERT_EQ(g.graph->GetEvent(&code, &p1, &p2, 5000), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    g.graph->Stop();
    // Exactly one callback came for the single sample taken.
    EXPECT_EQ(g.callback.count.load(), 1);
}

}  // namespace
}  // namespace kestrova::mediatest
