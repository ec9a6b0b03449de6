// STUB: not built yet.
