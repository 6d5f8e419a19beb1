#include "cli/ToolCommand.h"

using namespace Qt::Literals::StringLiterals;

QStringList ToolCommand::placeholders() const
{
    switch (arguments) {
    case Arguments::None:
        return {};
    case Arguments::IdsOrAll:
        return {u"ID..."_s};
    case Arguments::IdAndValue:
        return {u"ID"_s, u"VALUE"_s};
    case Arguments::Source:
        return {u"SOURCE"_s};
    }
    return {};
}
