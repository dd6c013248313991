#pragma once

#include <QString>

#include <memory>

// Every modal message of the program goes through here, so that tests can
// answer them without a window ever blocking.
namespace Dialogs {

enum class Icon { None, Information, Exclamation, Critical };

// The button that Enter presses in a question.
enum class DefaultAnswer { Yes, No };

class Backend
{
public:
    virtual ~Backend() = default;
    // Yes/No question; true for Yes.
    virtual bool ask(Icon icon, const QString &title, const QString &text, DefaultAnswer preset) = 0;
    // A message with an OK button.
    virtual void inform(Icon icon, const QString &title, const QString &text) = 0;
};

// The player of a tool without a window: closes every message at once and
// answers No.
class ClosedAtOnce : public Backend
{
public:
    bool ask(Icon, const QString &, const QString &, DefaultAnswer) override { return false; }
    void inform(Icon, const QString &, const QString &) override {}
};

bool ask(Icon icon, const QString &title, const QString &text,
         DefaultAnswer preset = DefaultAnswer::Yes);
void inform(Icon icon, const QString &title, const QString &text);

// Replaces the message boxes (tests); nullptr restores them. Returns the previous backend.
std::unique_ptr<Backend> setBackend(std::unique_ptr<Backend> backend);

} // namespace Dialogs
