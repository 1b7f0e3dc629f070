#pragma once
#include <QStringList>
#include <optional>

struct CommandLine;
class Main;

// What differs between the platforms the program runs on, chosen when the program is built:
// which native halves stand behind the storage, banner and consent extensions, and how documents
// handed over by other programs reach the editor. Everything else is the same everywhere.
namespace PlatformShell {
// Whether the program can show a window at all; checked before the application object exists.
bool hasDisplay();
// Before anything is shown: hands this start's documents to an editor already running (saying
// on the error output that device options given here do not reach it). Returns the exit code
// when this start has nothing more to do, nothing when it goes on as the editor.
std::optional<int> claimEditor(const CommandLine &line);
// Registers the platform's halves of the storage, banner and consent extensions.
void registerHalves(Main &main);
// Sizes and places the editor's window for the device, and follows the device turning.
void placeWindow(Main &main);
// Once the editor is up: opens this start's own documents, then those handed over later.
void acceptDocuments(Main &main, const QStringList &files);
}
