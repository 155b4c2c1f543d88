/*
 * Describes the SysConfig table once, in a static built on first call, mapping four columns to
 * TSysConfig's accessors; Section and Ident are written on insert only.
 */
#include "data/SysConfigDSClasses.h"

#include "data/engine/MainDM.h"
#include "model/TableDescription.h"

const TTableDescription<TSysConfig>& SysConfigTable() {
  static const TTableDescription<TSysConfig> table = [] {
    using R = TSysConfig;
    TTableDescription<R> t;
    t.Table = "SysConfig";
    t.Text("ID", &R::ID, &R::SetID)
        .Text("[Section]", &R::Section, &R::SetSection, TWritten::OnInsert)
        .Text("Ident", &R::Ident, &R::SetIdent, TWritten::OnInsert)
        .Text("[Value]", &R::Value, &R::SetValue);
    return t;
  }();
  return table;
}

