#pragma once

/// Editor annotation: shows a field as read-only; no run-time behaviour.
struct KelReadonlyAttribute {};
