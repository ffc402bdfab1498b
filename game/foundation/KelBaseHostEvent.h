#pragma once

/// Root of every event class; only classes derived from it travel on KelMessageBus.
///
/// Events are plain data, made fresh for every publication with every field at its default and then filled by
/// the publisher. The bus hands the same object to every handler and keeps nothing.
class KelBaseHostEvent {};
