#pragma once

// The mail records: accounts, folders, messages, workflow, desks, trays and workspaces, routing rules,
// drafts and outbox items, with their enumerations and JSON coding.

#include "Models/AccountModels.h"
#include "Models/DeskModels.h"
#include "Models/DraftModels.h"
#include "Models/FolderModels.h"
#include "Models/JsonCoding.h"
#include "Models/MessageModels.h"
#include "Models/RoutingRule.h"
#include "Models/SignatureModels.h"
#include "Models/WorkflowModels.h"
