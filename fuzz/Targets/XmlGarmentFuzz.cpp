// An XML garment file applied to a garment in the pattern editor
// (PatternEditor::LoadXmlGarment, the "-r" update): a two-panel garment is
// imported from a partner XML document first, then the input updates it.
// Byte 0 picks the form (even: a PacX document, odd: a partner XML
// document), the rest is the file. The editor's records give back what the
// loads added. Seeds: the partner document itself and the program's
// PacxFile::Write of the garment it makes.
#include "FuzzTarget.h"

#include "Files/Pacx/PacxFile.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

namespace {

constexpr const char* GARMENT = R"(<?xml version="1.0" encoding="UTF-8"?>
<garment>
  <size masterRow="0" masterCol="0"><indexes><cell row="0" col="0" value="38"/></indexes></size>
  <parts size="38" name="Front" gid="1" x="0" y="0">
    <pos gid="11" isMirrored="false" x0="-250" y0="-150" x1="-249" y1="-150"/>
    <sewlines>
      <sewline gid="101"><piece><startpt x="0" y="0" type="1"/></piece></sewline>
      <sewline gid="102"><piece><startpt x="200" y="0" type="1"/></piece></sewline>
      <sewline gid="103"><piece><startpt x="200" y="300" type="1"/></piece></sewline>
      <sewline gid="104"><piece><startpt x="0" y="300" type="1"/><pt x="0" y="0" type="1"/></piece></sewline>
    </sewlines>
    <internallines gid="401" isHole="false" foldAngle="270">
      <internalline gid="411"><line><startpt x="60" y="100" type="1"/><pt x="140" y="100" type="0"/></line></internalline>
    </internallines>
  </parts>
  <parts size="38" name="Back" gid="2" x="0" y="0">
    <pos gid="21" isMirrored="false" x0="50" y0="-150" x1="51" y1="-150"/>
    <sewlines>
      <sewline gid="301"><piece><startpt x="0" y="0" type="1"/></piece></sewline>
      <sewline gid="302"><piece><startpt x="200" y="0" type="1"/></piece></sewline>
      <sewline gid="303"><piece><startpt x="200" y="300" type="1"/></piece></sewline>
      <sewline gid="304"><piece><startpt x="0" y="300" type="1"/><pt x="0" y="0" type="1"/></piece></sewline>
    </sewlines>
  </parts>
  <sewing>
    <seam gid="501" foldAngle="180">
      <side partsId="1" posId="11" gid="102" isReverse="false"/>
      <side partsId="2" posId="21" gid="304" isReverse="true"/>
    </seam>
  </sewing>
  <arrangement><group>
    <normalPos gid="11" placement="" orientation="180" offset="50" visible="true"/>
    <mirrorPos gid="12" placement="" orientation="180" offset="50" visible="true"/>
    <normalPos gid="21" placement="" orientation="180" offset="50" visible="true"/>
  </group></arrangement>
</garment>
)";

// The garment every input updates, in the editor; false when it did not
// import (the seeds' replay would show it).
bool ImportGarment(Tandrel::PatternEditor& editor)
{
    const std::string text(GARMENT);
    const QString path = TandrelFuzz::WriteInputFile(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), QStringLiteral("garment.amx"));
    editor.ImportDXF(nullptr, 75, false, path, Tandrel::PatternEditor::DxfImportOptions(),
        Tandrel::PatternEditor::IMPORT_PARTNER_XML, false);
    return !editor.GetPatternList().IsEmpty();
}

void Run(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    Tandrel::PatternEditor editor;
    if (ImportGarment(editor)) {
        const QString name = data[0] % 2 == 0 ? QStringLiteral("update.pacx") : QStringLiteral("update.xml");
        editor.LoadXmlGarment(TandrelFuzz::WriteInputFile(data + 1, size - 1, name));
    }
    editor.Clear();
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    seeds.Add("partner.xml", std::string(1, '\1') + GARMENT);
    Tandrel::PatternEditor editor;
    if (ImportGarment(editor)) {
        const QString path = TandrelFuzz::ScratchFolder() + QStringLiteral("garment.pacx");
        std::vector<std::int32_t> gids;
        if (Tandrel::PacxFile(&editor, false).Write(path, gids))
            seeds.Add("garment.pacx", std::string(1, '\0') + TandrelFuzz::FileBytes(path));
    }
    editor.Clear();
}

} // namespace

TANDREL_FUZZ_TARGET(xml_garment, Run, Seeds)
