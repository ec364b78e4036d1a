// Reads a catalogue text straight into the models, without building a JSON tree: the same
// rules as the models' fromJson, at a fraction of the time and memory.
#include "models/catalogue_text.h"
#include "models/numismatic.h"

#include "base/conversions.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace orlix {

using namespace std::string_view_literals;

namespace {

using namespace catalogue;

// Counts reader frames, nesting inside a Skip frame and capture levels alike. Reaching the limit
// makes an event return false, so readCatalogue returns an empty CatalogueRead.
constexpr std::size_t maxDepth = 64; // deeper texts are refused before anything walks them

// Duplicate names keep the first position and the last value, as a decoded object does;
// then only values above 0 stay.
GradeValues finishedValues(std::vector<std::pair<std::string, double>>& raw)
{
    GradeValues values;
    values.reserve(raw.size());
    // Short lists use a linear search and longer ones a hash map from name to position; both give
    // the same order. For example, [("MS63",5),("VF",2),("MS63",7)] becomes [("MS63",7),("VF",2)].
    if (raw.size() <= 32) {
        for (auto& [grade, value] : raw) {
            // Clang 14 cannot capture a structured binding: capture it by an init-capture.
            const auto same =
                std::find_if(values.begin(), values.end(), [&g = grade](const auto& e) { return e.first == g; });
            if (same != values.end())
                same->second = value;
            else
                values.emplace_back(std::move(grade), value);
        }
    } else {
        std::unordered_map<std::string, std::size_t> position;
        for (auto& [grade, value] : raw) {
            // try_emplace keeps the index of a name's first occurrence; a repeat only overwrites
            // the value stored there.
            const auto [found, added] = position.try_emplace(grade, values.size());
            if (added)
                values.emplace_back(std::move(grade), value);
            else
                values[found->second].second = value;
        }
    }
    // Entries that keptValue rejects are dropped only after the duplicates are merged, so a later
    // rejected value removes a name that an earlier value had kept.
    std::erase_if(values, [](const auto& entry) { return !keptValue(entry.second); });
    // The names have been moved out, so raw is emptied and the next Values object starts fresh.
    raw.clear();
    return values;
}

} // namespace

// ---- The one-pass reader ---------------------------------------------------------------

namespace {

// Receives the parser's events and fills the models as they go by. Each open object or
// array is a frame; the member name decides what the next value is for (its slot).
class CatalogueReader final : public nlohmann::json_sax<CatalogueJson> {
public:
    // The reader writes straight into out, which it holds by reference, so out must outlive the
    // parse.
    CatalogueReader(CatalogueShape shape, CatalogueRead& out)
        : _shape(shape)
        , _out(out)
    {
    }

    // Becomes true only when the root object's frame is closed; readCatalogue refuses any parse
    // that did not get that far.
    bool finished() const { return _rootClosed; }

    bool null() override { return scalar(Scalar {Scalar::Null}); }
    bool boolean(bool value) override { return scalar(Scalar {Scalar::Bool, value}); }
    bool number_integer(number_integer_t value) override
    {
        Scalar s {Scalar::Integer};
        s.integer = value;
        return scalar(s);
    }
    bool number_unsigned(number_unsigned_t value) override
    {
        Scalar s {Scalar::Unsigned};
        s.unsignedValue = value;
        return scalar(s);
    }
    bool number_float(number_float_t value, const string_t&) override
    {
        Scalar s {Scalar::Float};
        s.real = value;
        return scalar(s);
    }
    bool string(string_t& value) override
    {
        Scalar s {Scalar::Text};
        s.text = &value;
        return scalar(s);
    }
    // A binary value is handled exactly like null.
    bool binary(binary_t&) override { return scalar(Scalar {Scalar::Null}); }

    // Objects and arrays share close(); the kind of the innermost frame decides what closing
    // means.
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override
    {
        // Inside a Capture frame the name keys the next captured member; inside a Skip frame names
        // are ignored.
        Frame& frame = _frames.back();
        if (frame.kind == Kind::Capture)
            return captureKey(name);
        if (frame.kind == Kind::Skip)
            return true;
        frame.slot = slotFor(frame.kind, name);
        // Labels and Values objects have arbitrary member names, and those names are the data: a
        // grade label's grade, or a value entry's grade. That is why the name is kept for the
        // coming value.
        if (frame.kind == Kind::Labels || frame.kind == Kind::Values)
            frame.name = std::move(name);
        return true;
    }

    // Returning false stops the parse, and sax_parse then returns false.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // What an open object or array is.
    enum class Kind { Root, Meta, Labels, Types, Type, Grades, Values, Dates, Date, Skip, Capture };
    // What the next value is for.
    enum class Slot {
        // A value for an unknown member; a container under it is skipped whole.
        Ignore,
        // The root's "error" member, recognised in every shape but Bundle.
        Error,
        Generated,
        Labels,
        Meta,
        Types,
        TypeElement,
        Key,
        Name,
        Country,
        Series,
        Years,
        Denomination,
        AgwOz,
        Grades,
        GradeElement,
        TypeValues,
        TypeDates,
        AnswerDates,
        DateElement,
        DateText,
        Desig,
        Denom,
        Variety,
        Mintage,
        DateValues,
        LabelValue,
        ValueEntry
    };

    // One parser event's value; only the field that matches type is set. text points at the
    // parser's own string.
    struct Scalar {
        enum Type { Null, Bool, Integer, Unsigned, Float, Text } type;
        bool flag = false;
        std::int64_t integer = 0;
        std::uint64_t unsignedValue = 0;
        double real = 0;
        std::string* text = nullptr;

        std::string asText() const
        {
            switch (type) {
            case Null: return {};
            case Bool: return flag ? "true" : "false";
            case Integer: return integerText(integer);
            case Unsigned: return unsignedText(unsignedValue);
            case Float: return floatText(real);
            // Moves out of the parser's string instead of copying it, so asText is called at most
            // once per event. scalar() does exactly that.
            case Text: return std::move(*text);
            }
            return {};
        }
        double asNumber() const
        {
            switch (type) {
            case Integer: return static_cast<double>(integer);
            case Unsigned: return static_cast<double>(unsignedValue);
            case Float: return real;
            // Text is read as a number too, so "12.5" gives 12.5. Null and booleans give 0.
            case Text: return numberFromText(*text);
            default: return 0.0;
            }
        }
    };

    struct Frame {
        explicit Frame(Kind of)
            : kind(of)
        {
        }
        Kind kind;
        Slot slot = Slot::Ignore;  // of the next value
        std::string name;          // member name, in Labels and Values
        bool lenient = false;      // Dates: an entry that is no object drops the list instead of failing
        bool broken = false;       // Dates: such an entry was seen
        // For Capture it is the text slot that receives the JSON text; for Values it is TypeValues
        // or DateValues, which chooses the map it fills.
        Slot owner = Slot::Ignore; // Capture and Values: the slot the whole value is for
        // Counts containers opened below this Skip frame, so one frame covers a whole skipped
        // subtree.
        std::size_t depth = 0;     // Skip: open containers inside
    };

    Slot slotFor(Kind kind, std::string_view name) const
    {
        // Types, Grades and Dates are arrays and never receive names; Skip and Capture return
        // before slotFor is reached.
        switch (kind) {
        case Kind::Root: return rootSlot(name);
        case Kind::Meta:
            if (name == "generated"sv)
                return Slot::Generated;
            if (name == "grade_labels"sv)
                return Slot::Labels;
            return Slot::Ignore;
        case Kind::Type:
            if (name == "key"sv)
                return Slot::Key;
            if (name == "name"sv)
                return Slot::Name;
            if (name == "country"sv)
                return Slot::Country;
            if (name == "series"sv)
                return Slot::Series;
            if (name == "years"sv)
                return Slot::Years;
            if (name == "denomination"sv)
                return Slot::Denomination;
            if (name == "agw_oz"sv)
                return Slot::AgwOz;
            if (name == "grades"sv)
                return Slot::Grades;
            if (name == "type_values"sv)
                return Slot::TypeValues;
            if (name == "dates"sv)
                return Slot::TypeDates;
            return Slot::Ignore;
        case Kind::Date:
            if (name == "date"sv)
                return Slot::DateText;
            if (name == "desig"sv)
                return Slot::Desig;
            if (name == "denom"sv)
                return Slot::Denom;
            if (name == "variety"sv)
                return Slot::Variety;
            if (name == "mintage"sv)
                return Slot::Mintage;
            if (name == "values"sv)
                return Slot::DateValues;
            return Slot::Ignore;
        case Kind::Labels: return Slot::LabelValue;
        case Kind::Values: return Slot::ValueEntry;
        default: return Slot::Ignore;
        }
    }

    Slot rootSlot(std::string_view name) const
    {
        // Bundle shape reads generated, grade_labels and coins at the root. The Meta shape reads
        // the same generated and grade labels one level down, under "numismatic".
        if (name == "error"sv && _shape != CatalogueShape::Bundle)
            return Slot::Error;
        switch (_shape) {
        case CatalogueShape::Bundle:
            if (name == "generated"sv)
                return Slot::Generated;
            if (name == "grade_labels"sv)
                return Slot::Labels;
            if (name == "coins"sv)
                return Slot::Types;
            return Slot::Ignore;
        case CatalogueShape::Items: return name == "items"sv ? Slot::Types : Slot::Ignore;
        case CatalogueShape::Meta: return name == "numismatic"sv ? Slot::Meta : Slot::Ignore;
        case CatalogueShape::Dates: return name == "dates"sv ? Slot::AnswerDates : Slot::Ignore;
        }
        return Slot::Ignore;
    }

    // The slot of the value that comes next in the innermost frame.
    Slot nextSlot() const
    {
        const Frame& frame = _frames.back();
        // Array frames give every element the same element slot; object frames use the slot set by
        // the last key.
        switch (frame.kind) {
        case Kind::Types: return Slot::TypeElement;
        case Kind::Grades: return Slot::GradeElement;
        case Kind::Dates: return Slot::DateElement;
        default: return frame.slot;
        }
    }

    void problem(const std::string& text)
    {
        // Only the first problem is kept; later ones are dropped.
        if (!_out.problem)
            _out.problem = text;
    }

    std::string* textTarget(Slot slot)
    {
        // Error, LabelValue and GradeElement have no fixed target; takeText handles them before it
        // calls this.
        switch (slot) {
        case Slot::Generated: return &_out.generated;
        case Slot::Key: return &_type.key;
        case Slot::Name: return &_type.name;
        case Slot::Country: return &_type.country;
        case Slot::Series: return &_type.series;
        case Slot::Years: return &_type.years;
        case Slot::Denomination: return &_type.denomination;
        case Slot::DateText: return &_date.date;
        case Slot::Desig: return &_date.desig;
        case Slot::Denom: return &_date.denom;
        case Slot::Variety: return &_date.variety;
        case Slot::Mintage: return &_date.mintage;
        default: return nullptr;
        }
    }

    // A whole value (a scalar, or a captured container's text) for a text slot.
    void takeText(Slot slot, std::string text, bool isNull)
    {
        // A null "error" leaves error untouched; any other value, even a captured container's
        // text, is stored.
        if (slot == Slot::Error) {
            if (!isNull)
                _out.error = std::move(text);
            return;
        }
        if (slot == Slot::LabelValue) {
            // operator[] lets a repeated label name take its last value.
            _out.gradeLabels[_frames.back().name] = std::move(text);
            return;
        }
        if (slot == Slot::GradeElement) {
            _type.grades.push_back(std::move(text));
            return;
        }
        // A null designation becomes "MS"; any other null text slot receives the empty text from
        // asText.
        if (slot == Slot::Desig && isNull) {
            _date.desig = "MS";
            return;
        }
        if (std::string* target = textTarget(slot))
            *target = std::move(text);
    }

    static bool isTextSlot(Slot slot)
    {
        // This list must match the slots takeText stores; a slot missing here would be routed to
        // the container cases instead.
        switch (slot) {
        case Slot::Error:
        case Slot::LabelValue:
        case Slot::GradeElement:
        case Slot::Generated:
        case Slot::Key:
        case Slot::Name:
        case Slot::Country:
        case Slot::Series:
        case Slot::Years:
        case Slot::Denomination:
        case Slot::DateText:
        case Slot::Desig:
        case Slot::Denom:
        case Slot::Variety:
        case Slot::Mintage: return true;
        default: return false;
        }
    }

    bool scalar(const Scalar& value)
    {
        // A scalar with no frame open is either a bare top-level value or something after the root
        // closed; both fail the parse.
        if (_frames.empty())
            return false; // the text is no object
        Frame& frame = _frames.back();
        if (frame.kind == Kind::Skip)
            return true;
        if (frame.kind == Kind::Capture)
            return captureScalar(value);
        const Slot slot = nextSlot();
        const bool isNull = value.type == Scalar::Null;
        // A text slot takes any scalar as text. For example, a number 1800.0 becomes "1800.0"
        // through floatText.
        if (isTextSlot(slot)) {
            takeText(slot, value.asText(), isNull);
            return true;
        }
        switch (slot) {
        case Slot::AgwOz: _type.agwOz = value.asNumber(); break;
        // The member name is moved out; asNumber reads the text without moving it, so "3" gives 3.
        case Slot::ValueEntry: _raw.emplace_back(std::move(frame.name), value.asNumber()); break;
        // In the cases below, a scalar where a container belongs empties the target. For
        // containers that are required, only a non-null scalar is reported as a problem; null
        // quietly means empty.
        case Slot::Labels: _out.gradeLabels.clear(); break;
        case Slot::TypeValues: _type.typeValues.clear(); break;
        case Slot::DateValues: _date.values.clear(); break;
        // The type's dates become absent, not an empty list.
        case Slot::TypeDates: _type.dates.reset(); break;
        case Slot::Grades:
            _type.grades.clear();
            if (!isNull)
                problem("\"grades\" is not an array");
            break;
        case Slot::Types:
            _out.types.clear();
            if (!isNull)
                problem(std::string("\"") + typesName() + "\" is not an array");
            break;
        case Slot::AnswerDates:
            _out.dates.clear();
            if (!isNull)
                problem("\"dates\" is not an array");
            break;
        case Slot::Meta:
            _out.generated.clear();
            _out.gradeLabels.clear();
            if (!isNull)
                problem("\"numismatic\" is not an object");
            break;
        // A non-object entry adds no type; reading continues with the next entry.
        case Slot::TypeElement: problem(std::string("an entry of \"") + typesName() + "\" is not an object"); break;
        case Slot::DateElement:
            if (frame.lenient)
                frame.broken = true;
            else
                problem("an entry of \"dates\" is not an object");
            break;
        default: break;
        }
        return true;
    }

    const char* typesName() const { return _shape == CatalogueShape::Bundle ? "coins" : "items"; }

    bool push(Frame frame)
    {
        // Refuses to go deeper than maxDepth frames, which fails the parse.
        if (_frames.size() >= maxDepth)
            return false;
        _frames.push_back(std::move(frame));
        return true;
    }

    bool skip() { return push(Frame {Kind::Skip}); }

    bool open(bool isObject)
    {
        if (_frames.empty()) {
            // The top-level value must be an object, and only one root is accepted.
            if (!isObject || _rootSeen)
                return false; // the text is no object
            _rootSeen = true;
            return push(Frame {Kind::Root});
        }
        Frame& frame = _frames.back();
        if (frame.kind == Kind::Skip) {
            // Nesting inside a Skip frame counts toward maxDepth as well, so deep skipped data
            // still fails.
            if (_frames.size() + frame.depth >= maxDepth)
                return false;
            ++frame.depth;
            return true;
        }
        if (frame.kind == Kind::Capture)
            return captureOpen(isObject);

        const Slot slot = nextSlot();
        if (isTextSlot(slot)) {
            // A list or object where a text belongs: its JSON text is the field's text.
            Frame capture {Kind::Capture};
            capture.owner = slot;
            if (!push(std::move(capture)))
                return false;
            // The capture stack starts with the outer container; its names stack runs parallel,
            // one slot per open level.
            _capture.clear();
            _capture.push_back(isObject ? CatalogueJson::object() : CatalogueJson::array());
            _captureNames.clear();
            _captureNames.emplace_back();
            return true;
        }
        switch (slot) {
        // A non-object grade_labels is skipped, which leaves the labels empty without reporting a
        // problem.
        case Slot::Labels: _out.gradeLabels.clear(); return isObject ? push(Frame {Kind::Labels}) : skip();
        case Slot::Meta:
            _out.generated.clear();
            _out.gradeLabels.clear();
            if (!isObject) {
                problem("\"numismatic\" is not an object");
                return skip();
            }
            return push(Frame {Kind::Meta});
        case Slot::Types:
            _out.types.clear();
            if (isObject) {
                problem(std::string("\"") + typesName() + "\" is not an array");
                return skip();
            }
            return push(Frame {Kind::Types});
        case Slot::TypeElement:
            if (!isObject) {
                problem(std::string("an entry of \"") + typesName() + "\" is not an object");
                return skip();
            }
            // Each entry starts from an empty type, so no field carries over from the previous
            // entry.
            _type = NumismaticType {};
            return push(Frame {Kind::Type});
        case Slot::Grades:
            _type.grades.clear();
            if (isObject) {
                problem("\"grades\" is not an array");
                return skip();
            }
            return push(Frame {Kind::Grades});
        case Slot::TypeValues:
        case Slot::DateValues: {
            (slot == Slot::TypeValues ? _type.typeValues : _date.values).clear();
            if (!isObject)
                return skip();
            Frame values {Kind::Values};
            values.owner = slot;
            // Clears any earlier pairs so the new map starts with no leftovers.
            _raw.clear();
            return push(std::move(values));
        }
        case Slot::TypeDates:
        case Slot::AnswerDates: {
            // Dates inside a type are lenient; the answer's top-level "dates" is strict and
            // reports problems.
            const bool lenient = slot == Slot::TypeDates;
            if (lenient)
                _type.dates.reset();
            else
                _out.dates.clear();
            if (isObject) {
                if (!lenient)
                    problem("\"dates\" is not an array");
                return skip();
            }
            Frame dates {Kind::Dates};
            dates.lenient = lenient;
            // A type's dates are gathered aside and go to the type only when the list closes
            // without a broken entry.
            _typeDates.clear();
            return push(std::move(dates));
        }
        case Slot::DateElement:
            if (!isObject) {
                if (frame.lenient)
                    frame.broken = true;
                else
                    problem("an entry of \"dates\" is not an object");
                return skip();
            }
            _date = NumismaticDate {};
            return push(Frame {Kind::Date});
        case Slot::ValueEntry:
            // Records 0 so that a container still takes a duplicate name's place and value;
            // keptValue decides later whether it stays.
            _raw.emplace_back(std::move(frame.name), 0.0); // no number
            return skip();
        case Slot::AgwOz:
            _type.agwOz = 0; // a list or object is no weight, even after an earlier number
            return skip();
        default: return skip();
        }
    }

    bool close()
    {
        if (_frames.empty())
            return false;
        Frame& frame = _frames.back();
        // A Skip frame at depth 0 falls through and is popped like any other frame.
        if (frame.kind == Kind::Skip && frame.depth > 0) {
            --frame.depth;
            return true;
        }
        if (frame.kind == Kind::Capture)
            return captureClose();
        Frame done = std::move(frame);
        _frames.pop_back();
        switch (done.kind) {
        case Kind::Root: _rootClosed = true; break;
        case Kind::Type: _out.types.push_back(std::move(_type)); break;
        case Kind::Date:
            // After the pop, the innermost frame is the enclosing Dates frame; its leniency
            // decides whether the date belongs to the type or to the answer.
            if (_frames.back().lenient)
                _typeDates.push_back(std::move(_date));
            else
                _out.dates.push_back(std::move(_date));
            break;
        case Kind::Values:
            (done.owner == Slot::TypeValues ? _type.typeValues : _date.values) = finishedValues(_raw);
            break;
        case Kind::Dates:
            if (done.lenient) {
                // A broken list leaves the type's dates absent, as reset when the list opened.
                if (!done.broken)
                    _type.dates = std::move(_typeDates);
                _typeDates.clear();
            }
            break;
        default: break;
        }
        return true;
    }

    // ---- A container captured as JSON where a text belongs ----

    void captureAdd(CatalogueJson value)
    {
        // An array appends; an object assigns under the last key, so a repeated key keeps its last
        // value.
        CatalogueJson& into = _capture.back();
        if (into.is_array())
            into.push_back(std::move(value));
        else
            into[_captureNames.back()] = std::move(value);
    }

    bool captureKey(std::string& name)
    {
        _captureNames.back() = std::move(name);
        return true;
    }

    bool captureScalar(const Scalar& value)
    {
        switch (value.type) {
        case Scalar::Null: captureAdd(nullptr); break;
        case Scalar::Bool: captureAdd(value.flag); break;
        case Scalar::Integer: captureAdd(value.integer); break;
        case Scalar::Unsigned: captureAdd(value.unsignedValue); break;
        case Scalar::Float: captureAdd(value.real); break;
        // Moves the parser's string into the captured tree.
        case Scalar::Text: captureAdd(std::move(*value.text)); break;
        }
        return true;
    }

    bool captureOpen(bool isObject)
    {
        // For example, with 10 frames and 55 open capture levels the check is 65 > 64, so the
        // parse fails.
        if (_frames.size() + _capture.size() > maxDepth) // the capture frame is its first level
            return false;
        _capture.push_back(isObject ? CatalogueJson::object() : CatalogueJson::array());
        _captureNames.emplace_back();
        return true;
    }

    bool captureClose()
    {
        CatalogueJson value = std::move(_capture.back());
        _capture.pop_back();
        _captureNames.pop_back();
        // An inner container is added to its parent; only the outermost one ends the capture.
        if (!_capture.empty()) {
            captureAdd(std::move(value));
            return true;
        }
        // The Capture frame is popped and its owner slot receives the JSON text as a non-null
        // value.
        const Slot owner = _frames.back().owner;
        _frames.pop_back();
        takeText(owner, catalogueText(&value), false);
        return true;
    }

    CatalogueShape _shape;
    CatalogueRead& _out;
    std::vector<Frame> _frames;
    bool _rootSeen = false;
    bool _rootClosed = false;
    // The type being filled; close() moves it into the output when its object ends.
    NumismaticType _type;
    // The date being filled; it goes to _typeDates or to the answer's dates depending on the
    // enclosing list.
    NumismaticDate _date;
    std::vector<NumismaticDate> _typeDates;
    // Name and number pairs of the open value map, merged by finishedValues when the map closes.
    std::vector<std::pair<std::string, double>> _raw;
    // Open containers of the current capture, innermost last.
    std::vector<CatalogueJson> _capture;
    std::vector<std::string> _captureNames;
};

} // namespace

CatalogueRead readCatalogue(std::string_view text, CatalogueShape shape)
{
    // The JSON reader would take a NUL byte for the end of the text; valid JSON holds none.
    if (text.find('\0') != std::string_view::npos)
        return CatalogueRead {};
    CatalogueRead read;
    CatalogueReader reader(shape, read);
    bool parsed = false;
    try {
        // The iterator overload reads the view's bounds, so the text needs no terminator.
        parsed = CatalogueJson::sax_parse(text.begin(), text.end(), &reader);
    } catch (const std::exception&) {
        parsed = false; // an invalid UTF-8 text and the like
    }
    // Any failure, including a failed event or an unclosed root, returns a default CatalogueRead,
    // whose object flag is not set.
    if (!parsed || !reader.finished())
        return CatalogueRead {};
    // Set only when the whole text was parsed and the root object closed.
    read.object = true;
    return read;
}

} // namespace orlix
