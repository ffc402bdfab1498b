#pragma once

/// Editor annotation: shows a field as read-only (the older spelling of KelReadonlyAttribute); no run-time
/// behaviour.
struct ReadOnlyAttribute {};
