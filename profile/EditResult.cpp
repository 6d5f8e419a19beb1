/*
 * Puts a refused edit's language key and arguments into words.
 */
#include "profile/EditResult.h"

#include "lang/LangStrings.h"
#include "lang/Notice.h"

QString EditResult::errorString() const
{
    return accepted() ? QString() : Notice::fill(GetString(m_key), m_arguments);
}
