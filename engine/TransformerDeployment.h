#pragma once

#include <QByteArray>
#include <QString>

namespace engine {

/// Makes the deployed transformer (deployedTransformerPath()) hold exactly `embedded`, runnable by
/// the user. A file already there is kept only when it holds those bytes and (POSIX) is the user's
/// own regular file that no one else may write; anything else is replaced first, so a program
/// planted there never runs. Throws common::AppError when the folder is refused or the file cannot
/// be written or replaced.
void deployTransformer(const QByteArray& embedded);

/// deployTransformer() for a command that tells the user itself: why the transformer could not be
/// placed, or an empty text when it is in place.
QString tryDeployTransformer(const QByteArray& embedded);

/// Ends one command's use of the deployed transformer (one call per deployTransformer() call, even
/// a failed one) and deletes the file and its folder when no other command of this program still
/// uses it. Every failure is silent.
void removeDeployedTransformer();

} // namespace engine
