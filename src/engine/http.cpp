/*
 * Stores a ready-made failure for each request under a fresh id, so result() can answer straight
 * away and until cancel() erases it.
 */
#include "engine/http.hpp"

namespace engine {

RequestId NullHttpClient::get(const std::string&, std::size_t) {
    const RequestId id = next_++;
    // The id is new, so operator[] inserts a default result, leaving status 0 and body empty.
    HttpResult& r = requests_[id];
    r.state = HttpState::Failed;
    r.error = HttpError::NoNetwork;
    r.errorText = "no network";
    return id;
}

const HttpResult* NullHttpClient::result(RequestId id) const {
    const auto it = requests_.find(id);
    return it == requests_.end() ? nullptr : &it->second;
}

void NullHttpClient::cancel(RequestId id) {
    requests_.erase(id);
}

}  // namespace engine
