// Writes the status line to the debug output whenever it changes.
if (status != shown) {
  show_debug_message(status);
  shown = status;
}
