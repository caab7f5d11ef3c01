#pragma once
// The folder a replay saves, loads and writes in: a temporary folder of its own, gone with it. A
// recording may come from anyone, so nothing it names is written or read outside this folder:
//
// - a file a save or load names lies here under the same relative path; one named by an absolute
//   path or through ".." lies under "elsewhere";
// - what lay beside the recording under that relative path (the files sent with it) is brought in
//   the first time the path is named, so that the replay meets what the script mode would meet
//   there: a character file (no larger than a save can be: a larger one stands in as a file of
//   that size past the largest, which the loader refuses alike, without a byte of it read), a
//   folder, a FIFO, a link to nothing; a write-protected file stays write-protected. A link that
//   stays within the recording's folder brings in what it leads to; a link out of it, a file in a
//   linked folder, a path through "..", an absolute path, a device or a socket bring in nothing:
//   the file is missing, as in an empty folder;
// - a picture a snap, render or sheet command writes lies here too, under "written".
#include <QSet>
#include <QString>
#include <QTemporaryDir>

namespace dusk {

class ReplayFolder {
public:
    explicit ReplayFolder(QString recordingFolder);

    bool isValid() const { return files_.isValid(); }
    QString path() const { return files_.path(); }

    // Where a save (save) or load of the file the recording names as written lies.
    QString place(const QString& written, bool save);
    // Where a picture the recording writes to the path written lies.
    QString placeWritten(const QString& written);

private:
    // The path within the recording's folder that written names, or nothing for one outside it.
    static std::optional<QString> within(const QString& written);
    void bringIn(const QString& relative);
    bool bringInEntry(const QString& relative, const QString& placed, int linksFollowed);

    QString recordingFolder_;
    QString canonicalRecordingFolder_;
    QTemporaryDir files_;
    QSet<QString> met_; // the relative paths already brought in (or found missing)
};

} // namespace dusk
