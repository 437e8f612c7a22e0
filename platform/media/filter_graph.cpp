/*
 * Keeps the graph's filters, their pin connections and the running state under one recursive
 * mutex. Because it is recursive, Connect, ConnectThroughConverter and the destructor can call
 * AddFilter, RemoveFilter and StopLocked while already holding it. Each filter learns its graph
 * and unique name through fields the graph sets when adding it and clears when removing it.
 * Connections change only while stopped. Run starts filters downstream first and then the source
 * threads; Stop halts the sources first and then every filter upstream first.
 */
#include "platform/media/filter_graph.h"

#include <algorithm>
#include <cwchar>
#include <map>

#include "platform/media/filter_classes.h"

namespace kestrova::media {

// Every filter is disconnected and detached, so a filter that outlives the graph keeps no pointer
// to it or to pins of other filters.
FilterGraph::~FilterGraph() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    StopLocked();
    for (const auto& filter : filters_) {
        for (size_t i = 0; i < filter->PinCount(); ++i) DisconnectLocked(filter->GetPin(i));
        filter->graph_.store(nullptr);
        filter->name_.clear();
    }
}

HRESULT FilterGraph::AddFilter(const std::shared_ptr<IBaseFilter>& filter, const std::wstring& name) {
    if (!filter) return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (state_ != State_Stopped) return VFW_E_NOT_STOPPED;
    // A filter already in a graph, this one included, is refused, so one filter never sits twice
    // in filters_.
    if (filter->Graph()) return E_INVALIDARG;
    std::wstring unique = name;
    // Each try appends to the original name, not the last suffixed one. Example: adding "Tee"
    // twice gives "Tee" then "Tee 0001"; with both taken, n reaches 2 and the name becomes "Tee
    // 0002".
    for (int n = 1;
         std::any_of(filters_.begin(), filters_.end(), [&](auto& f) { return f->Name() == unique; }); ++n) {
        wchar_t suffix[16];
        std::swprintf(suffix, 16, L" %04d", n);
        unique = name + suffix;
    }
    filter->name_ = unique;
    filter->graph_.store(this);
    filters_.push_back(filter);
    return S_OK;
}

HRESULT FilterGraph::RemoveFilter(IBaseFilter* filter) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (state_ != State_Stopped) return VFW_E_NOT_STOPPED;
    auto it = std::find_if(filters_.begin(), filters_.end(), [&](auto& f) { return f.get() == filter; });
    if (it == filters_.end()) return VFW_E_NOT_FOUND;
    // Pins are disconnected before the filter leaves, so no remaining filter keeps a peer pointer
    // into it.
    for (size_t i = 0; i < filter->PinCount(); ++i) DisconnectLocked(filter->GetPin(i));
    filter->graph_.store(nullptr);
    filter->name_.clear();
    filters_.erase(it);
    return S_OK;
}

HRESULT FilterGraph::FindFilterByName(const std::wstring& name, std::shared_ptr<IBaseFilter>* filter) {
    if (!filter) return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const auto& f : filters_) {
        if (f->Name() == name) {
            *filter = f;
            return S_OK;
        }
    }
    // On a miss the out-pointer is reset, so the caller cannot keep a filter from an earlier
    // lookup by mistake.
    filter->reset();
    return VFW_E_NOT_FOUND;
}

std::vector<std::shared_ptr<IBaseFilter>> FilterGraph::Filters() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return filters_;
}

HRESULT FilterGraph::ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) {
    if (!output || !input) return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (state_ != State_Stopped) return VFW_E_NOT_STOPPED;
    if (output->Filter()->Graph() != this || input->Filter()->Graph() != this) return VFW_E_NOT_IN_GRAPH;
    if (output->Direction() != PINDIR_OUTPUT || input->Direction() != PINDIR_INPUT) {
        return VFW_E_INVALID_DIRECTION;
    }
    if (output->IsConnected() || input->IsConnected()) return VFW_E_ALREADY_CONNECTED;

    // Without a given type, the output's proposals are tried before the input's. Example: the
    // output proposes YUY2 then RGB24 and the input refuses YUY2; YUY2 is skipped and the pins
    // connect as RGB24.
    std::vector<AM_MEDIA_TYPE> candidates;
    if (type) {
        candidates.push_back(*type);
    } else {
        candidates = output->MediaTypes();
        for (auto& t : input->MediaTypes()) candidates.push_back(std::move(t));
    }
    for (const AM_MEDIA_TYPE& candidate : candidates) {
        if (!output->Accepts(candidate) || !input->Accepts(candidate)) continue;
        output->peer_ = input;
        input->peer_ = output;
        output->type_ = candidate;
        input->type_ = candidate;
        // Both ends are linked and typed before either owner is told, so PinConnected sees a
        // complete connection from either side.
        output->owner_.PinConnected(*output);
        input->owner_.PinConnected(*input);
        return S_OK;
    }
    return VFW_E_NO_ACCEPTABLE_TYPES;
}

HRESULT FilterGraph::Connect(IPin* output, IPin* input) {
    const HRESULT direct = ConnectDirect(output, input, nullptr);
    // Only a type mismatch falls back to a converter; state, graph, direction and
    // already-connected errors are returned as they are.
    if (direct != VFW_E_NO_ACCEPTABLE_TYPES) return direct;
    return ConnectThroughConverter(output, input);
}

HRESULT FilterGraph::ConnectThroughConverter(IPin* output, IPin* input) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Converters are tried in the listed order, each with its first input and first output pin; a
    // class that cannot be created or added is skipped.
    for (const ConverterClass& converterClass : ConverterClasses()) {
        std::shared_ptr<IBaseFilter> converter;
        if (FAILED(CoCreateInstance(converterClass.clsid, &converter))) continue;
        if (FAILED(AddFilter(converter, converterClass.name))) continue;
        IPin* in = nullptr;
        IPin* out = nullptr;
        for (size_t i = 0; i < converter->PinCount(); ++i) {
            IPin* pin = converter->GetPin(i);
            if (pin->Direction() == PINDIR_INPUT && !in) in = pin;
            if (pin->Direction() == PINDIR_OUTPUT && !out) out = pin;
        }
        if (in && out && SUCCEEDED(ConnectDirect(output, in, nullptr)) &&
            SUCCEEDED(ConnectDirect(out, input, nullptr))) {
            return S_OK;
        }
        (void)RemoveFilter(converter.get());  // added just above: it is there to remove
    }
    return VFW_E_CANNOT_CONNECT;
}

HRESULT FilterGraph::Disconnect(IPin* pin) {
    if (!pin) return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (state_ != State_Stopped) return VFW_E_NOT_STOPPED;
    // Disconnecting a pin that has no connection is reported as S_FALSE, not as an error.
    if (!pin->IsConnected()) return S_FALSE;
    DisconnectLocked(pin);
    return S_OK;
}

void FilterGraph::DisconnectLocked(IPin* pin) {
    // Both ends are cleared and both owners told, so breaking a connection from either pin gives
    // the same result.
    IPin* peer = pin->peer_;
    if (!peer) return;
    pin->peer_ = nullptr;
    peer->peer_ = nullptr;
    pin->type_ = {};
    peer->type_ = {};
    pin->owner_.PinDisconnected(*pin);
    peer->owner_.PinDisconnected(*peer);
}

std::vector<IBaseFilter*> FilterGraph::UpstreamFirst() {
    // Kahn's order over the connections: a filter is placed once everything feeding it is placed.
    std::map<IBaseFilter*, int> feeding;
    // feeding counts each filter's connected input pins. A filter is placed once that count is
    // zero, and placing it lowers the count of every filter its outputs feed. Example: source,
    // tee, r1 and r2 added in that order, with the tee feeding r1 and r2, are placed in one pass
    // as source, tee, r1, r2.
    for (const auto& f : filters_) feeding[f.get()] = 0;
    for (const auto& f : filters_) {
        for (size_t i = 0; i < f->PinCount(); ++i) {
            IPin* pin = f->GetPin(i);
            if (pin->Direction() == PINDIR_INPUT && pin->IsConnected()) ++feeding[f.get()];
        }
    }
    std::vector<IBaseFilter*> order;
    std::vector<bool> placed(filters_.size(), false);
    while (order.size() < filters_.size()) {
        bool progress = false;
        for (size_t k = 0; k < filters_.size(); ++k) {
            IBaseFilter* f = filters_[k].get();
            if (placed[k] || feeding[f] > 0) continue;
            placed[k] = true;
            progress = true;
            order.push_back(f);
            for (size_t i = 0; i < f->PinCount(); ++i) {
                IPin* pin = f->GetPin(i);
                if (pin->Direction() == PINDIR_OUTPUT && pin->IsConnected()) --feeding[pin->peer_->Filter()];
            }
        }
        if (!progress) break;  // a cycle: cannot happen with one peer per pin and directed connections
    }
    return order;
}

HRESULT FilterGraph::Run() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (state_ == State_Running) return S_OK;
    const std::vector<IBaseFilter*> order = UpstreamFirst();
    // Filters start downstream first, so every receiver is running before anything upstream of it
    // can deliver.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const HRESULT hr = (*it)->OnRun();
        if (FAILED(hr)) {
            // it.base() points one past the failed filter in the forward order, at the filters
            // already started downstream of it; only those are stopped again, and the graph stays
            // stopped.
            for (auto started = it.base(); started != order.end(); ++started) {
                (*started)->OnStop();
                (*started)->state_.store(State_Stopped);
            }
            return hr;
        }
        (*it)->state_.store(State_Running);
    }
    // Source threads start only after every filter is running and the graph reports State_Running.
    state_ = State_Running;
    for (IBaseFilter* f : order) {
        if (auto* source = dynamic_cast<SourceFilter*>(f)) source->StartStreaming();
    }
    return S_OK;
}

HRESULT FilterGraph::Stop() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    StopLocked();
    return S_OK;
}

void FilterGraph::StopLocked() {
    // A second stop does nothing, so the destructor after an explicit Stop repeats no OnStop.
    if (state_ == State_Stopped) return;
    const std::vector<IBaseFilter*> order = UpstreamFirst();
    // All sources stop streaming before any filter gets OnStop, so a filter such as the File
    // Writer closes only after deliveries have ended.
    for (IBaseFilter* f : order) {
        if (auto* source = dynamic_cast<SourceFilter*>(f)) source->StopStreaming();
    }
    for (IBaseFilter* f : order) {
        f->OnStop();
        f->state_.store(State_Stopped);
    }
    state_ = State_Stopped;
}

// The timeout is ignored: Run and Stop finish their state change under the lock, so the current
// state is returned at once.
HRESULT FilterGraph::GetState(long, FILTER_STATE* state) {
    if (!state) return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    *state = state_;
    return S_OK;
}

}  // namespace kestrova::media
