#pragma once

// Document mode: a document handed in from outside (the file manager's double-click) hides
// the main window and asks only for the shared secret.
namespace DocumentMode {

// The application's answer to the document it was handed (kept in App().pOpenedFile): hides
// the main window and shows the prompt.
void sOpenDocument();

// Installs sOpenDocument as the application's open-document handler; start-up calls it once.
void sInstall();

}  // namespace DocumentMode
