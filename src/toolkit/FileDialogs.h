/*
 * Declares dialog components that are set up through public fields, run with Execute() and then
 * read through the same fields. Opening and saving share one set of fields and one request
 * builder; choosing a folder needs only a title and a path.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "toolkit/Component.h"

namespace zelk {

class Application;

// Open and save dialogs. Execute() returns true when the user chose.
class TOpenDialog : public TComponent {
public:
    TOpenDialog(TComponent* owner, std::string name, Application& app)
        : TComponent(owner, std::move(name)), app_(app) {}
    std::string Title;
    std::vector<platform::FileFilter> Filter;
    int FilterIndex = 1;
    std::string InitialDir;
    std::string DefaultExt;
    bool MultiSelect = false;
    bool FileMustExist = true;
    std::string FileName;
    // Replaced as a whole on success; after a false result it still holds the earlier choice.
    std::vector<std::string> Files;
    virtual bool Execute();

protected:
    platform::FileDialogRequest request() const;
    // Held by reference, so the application must outlive any Execute() call.
    Application& app_;
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    bool Execute() override;
};

class TSelectFolderDialog : public TComponent {
public:
    TSelectFolderDialog(TComponent* owner, std::string name, Application& app)
        : TComponent(owner, std::move(name)), app_(app) {}
    std::string Title;
    std::string SelectedPathName;
    bool Execute();

private:
    Application& app_;
};

} // namespace zelk
