#pragma once

// Private to engine/platform/http: the bookkeeping every back end does alike when transfers are stopped. A back
// end keeps one record per running transfer (its own struct, holding the transfer as `transfer`) and says only how
// a record lets its platform handle go.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/http/HttpAddress.h"
#include "engine/platform/http/HttpTransfer.h"

namespace engine {

/// How errors name a transfer: "GET" and its printable address.
inline std::string DescribeTransfer(const std::string& url) {
    return "GET " + HttpAddress::Printable(url);
}

/// Stops `transfer` if it is among `records`: `release` lets its record's handle go, then the record is dropped.
template <class Record, class Release>
void AbortTransfer(std::vector<std::unique_ptr<Record>>& records, const HttpTransfer& transfer, Release&& release) {
    auto it =
        std::find_if(records.begin(), records.end(), [&](const auto& r) { return r->transfer.get() == &transfer; });
    if (it == records.end())
        return;
    release(**it);
    records.erase(it);
}

/// Stops every transfer among `records` (a runtime reset): each unfinished one ends as aborted, each record's
/// handle is let go, and the records are dropped.
template <class Record, class Release>
void AbortAllTransfers(std::vector<std::unique_ptr<Record>>& records, Release&& release) {
    for (auto& r : records) {
        HttpTransfer& t = *r->transfer;
        if (!t.done) {
            t.done = true;
            t.succeeded = false;
            t.error = DescribeTransfer(t.url) + " aborted";
        }
        release(*r);
    }
    records.clear();
}

}  // namespace engine
