#pragma once

#include <QString>

namespace batch {

// Where a run writes each entry's result, fixed as the run starts, since the window's choice may
// change while it runs: into a chosen folder, where a file collected from a folder keeps its path
// below that folder, or beside the original under its own name.
class ResultNaming
{
public:
    // No place chosen: no entry has a result.
    ResultNaming() = default;
    static ResultNaming intoFolder(const QString& folder);
    static ResultNaming besideOriginals();

    bool hasPlace() const { return m_place != Place::None; }

    bool isIntoFolder() const { return m_place == Place::ChosenFolder; }

    // The chosen folder; empty unless results go into one.
    const QString& folder() const { return m_folder; }

    // The result path of `input`, collected from the folder `root` (empty for a file added alone);
    // empty when no place is chosen.
    QString resultOf(const QString& input, const QString& root) const;

private:
    enum class Place
    {
        None,
        ChosenFolder,
        BesideOriginal,
    };

    Place m_place = Place::None;
    QString m_folder;
};

} // namespace batch
