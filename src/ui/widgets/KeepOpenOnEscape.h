#pragma once

class QDialog;

// For the modal windows without a cancel button: a plain Esc no longer
// closes the dialog, wherever the focus is; only the close box (or the
// window's own buttons) does. Every other key reaches the dialog as before.
void keepOpenOnEscape(QDialog* dialog);
