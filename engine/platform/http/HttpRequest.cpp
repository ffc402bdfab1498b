/*
 * Starts a GET and reads its result from a record shared with the back end. Get builds the record
 * and either ends it as refused or hands it to the back end, which fills it in during later polls.
 * The destructor and move assignment both go through Abort, so a request never leaves a transfer
 * running behind it.
 */
#include "engine/platform/http/HttpRequest.h"

#include <utility>

#include "engine/platform/http/Http.h"
#include "engine/platform/http/HttpAddress.h"

namespace engine {
namespace {

// Gives Url() something to return by reference when there is no transfer.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

const std::vector<std::uint8_t>& NoBytes() {
    static const std::vector<std::uint8_t> none;
    return none;
}

}  // namespace

HttpRequest HttpRequest::Get(std::string_view url, const HttpOptions& options) {
    HttpRequest request;
    request.transfer = std::make_shared<HttpTransfer>();
    HttpTransfer& t = *request.transfer;
    t.url = std::string(url);
    t.finalUrl = t.url;
    t.options = options;
    std::string reason;
    if (!HttpAddress::Check(url, reason)) {
        t.error = "GET " + HttpAddress::Printable(url) + " refused: " + reason;
        t.done = true;
        return request;
    }
    Http::CountStart();
    Http::Backend().Start(request.transfer);
    return request;
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // Stopped before the record is replaced, since this request could not reach the old
        // transfer afterwards.
        Abort();
        transfer = std::move(other.transfer);
    }
    return *this;
}

HttpRequest::~HttpRequest() {
    Abort();
}

const std::string& HttpRequest::Error() const {
    if (transfer == nullptr) {
        static const std::string never = "the request was never started";
        return never;
    }
    return transfer->error;
}

const std::vector<std::uint8_t>& HttpRequest::Body() const {
    return transfer != nullptr ? transfer->body : NoBytes();
}

std::string_view HttpRequest::Text() const {
    const std::vector<std::uint8_t>& body = Body();
    // The view points into the record's body, so it must not outlive the request.
    return std::string_view(reinterpret_cast<const char*>(body.data()), body.size());
}

const std::string& HttpRequest::Url() const {
    return transfer != nullptr ? transfer->url : Empty();
}

void HttpRequest::Abort() {
    if (transfer == nullptr || transfer->done)
        return;
    // The back end lets go first; from here on only this request decides the outcome.
    Http::Backend().Abort(*transfer);
    transfer->done = true;
    transfer->succeeded = false;
    transfer->error = "GET " + HttpAddress::Printable(transfer->url) + " aborted";
}

}  // namespace engine
