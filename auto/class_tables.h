#pragma once

// What the files of a module's class tables share: the tables that many
// classes have alike, and the one statement that hands a file's tables to the
// module's registration.
//
// A class's table is a struct deriving from jsb::Table (binder/binder.h), or
// from one of these when its static functions or its rows are theirs. It
// says only its rows, in order, with the row vocabulary of binder.h; the
// members bound under their own names are a list of names:
//   struct FollowTable : jsb::Table<Follow, "js_cocos2dx_Follow"> {
//       JSB_METHOD_ROWS(JSB_METHOD(setBoundarySet), JSB_METHOD(initWithTarget, &initFollow),
//                       JSB_METHODS(isBoundarySet, getBoundary), JSB_CTOR());
//       JSB_STATIC_ROWS(JSB_STATIC(create, &createFollow));
//   };
//   struct HideTable : jsb::CreateTable<Hide, "js_cocos2dx_Hide"> {
//       JSB_METHOD_ROWS(JSB_CTOR());
//   };
// A shape of tables, which several classes of a file share, is a template
// over the class and its native-name prefix:
//   template <class C, jsb::Name Prefix>
//   struct WaveTable : jsb::CreateTable<C, Prefix> {
//       using Rows = jsb::Table<C, Prefix>;
//       JSB_METHOD_ROWS(JSB_SHAPE_METHODS(getAmplitude, setAmplitude));
//   };
// At the end of the file, each class's tables <module>_<Fragment>_tables
// (declared by the module's header, from its class list), from <Fragment>Table
// or from a shape given the class and its prefix:
//   JSB_CLASS_TABLES(js_cocos2dx, Hide, Show)
//   JSB_SHAPED_CLASS_TABLES(js_cocos2dx, WaveTable, Liquid, Waves)

#include "binder/binder.h"
#include "module_registration.h"

namespace jsb {

// The table of a class whose one static function is its create, bound as
// JSB_STATIC(create) would be; the class's own table adds its methods.
template <class C, Name Prefix>
struct CreateTable : Table<C, Prefix> {
    static constexpr JSFunctionSpec statics[] = {
        Table<C, Prefix>::template staticFunction<"create", &C::create>("create"),
        JS_FS_END,
    };
};

// "ctor" and create only: the class's other functions are its parents'.
template <class C, Name Prefix>
struct CtorCreateTable : CreateTable<C, Prefix> {
    static constexpr JSFunctionSpec methods[] = {Table<C, Prefix>::template ctor<>(), JS_FS_END};
};

}  // namespace jsb

// A row of a shape of tables, whose rows are those of Rows: the instance
// method `member` of the class, under its own name (JSB_METHOD(member)).
#define JSB_SHAPE_METHOD(member) Rows::template method<#member, &Rows::Class::member>(#member)

// A table's instance-method rows (`methods`) and static-function rows
// (`statics`), in this order, closed by the end marker.
#define JSB_METHOD_ROWS(...) static constexpr JSFunctionSpec methods[] = {__VA_ARGS__ __VA_OPT__(, ) JS_FS_END}
#define JSB_STATIC_ROWS(...) static constexpr JSFunctionSpec statics[] = {__VA_ARGS__ __VA_OPT__(, ) JS_FS_END}

// Rows of members bound under their own names, in this order:
// JSB_METHODS(a, b) is JSB_METHOD(a), JSB_METHOD(b).
#define JSB_METHODS(...) JSB_TABLES_EXPAND_(JSB_ROWS_EACH_(JSB_METHOD, __VA_ARGS__))
#define JSB_STATICS(...) JSB_TABLES_EXPAND_(JSB_ROWS_EACH_(JSB_STATIC, __VA_ARGS__))
#define JSB_SHAPE_METHODS(...) JSB_TABLES_EXPAND_(JSB_ROWS_EACH_(JSB_SHAPE_METHOD, __VA_ARGS__))

#define JSB_CLASS_TABLES(Module, ...) JSB_TABLES_EXPAND_(JSB_TABLES_EACH_(JSB_NAMED_TABLES_, Module, , __VA_ARGS__))
#define JSB_SHAPED_CLASS_TABLES(Module, Shape, ...) \
    JSB_TABLES_EXPAND_(JSB_TABLES_EACH_(JSB_SHAPED_TABLES_, Module, Shape, __VA_ARGS__))

// One class's tables: from its own table type, or from a shape given the
// class and its native-name prefix.
#define JSB_NAMED_TABLES_(Module, Shape, Fragment) \
    const jsb::ClassTables Module##_##Fragment##_tables = jsb::tablesOf<Fragment##Table>();
#define JSB_SHAPED_TABLES_(Module, Shape, Fragment) \
    const jsb::ClassTables Module##_##Fragment##_tables = \
        jsb::tablesOf<Shape<Fragment, jsb::modules::Module::classPrefix<#Fragment>>>();

// Applies Each to every fragment, or Row to every member: each rescan reaches
// one more, and there are far more rescans (over 300) than a file has classes
// or a table has rows.
#define JSB_TABLES_EACH_(Each, Module, Shape, first, ...) \
    Each(Module, Shape, first) __VA_OPT__(JSB_TABLES_AGAIN_ JSB_TABLES_PARENS_(Each, Module, Shape, __VA_ARGS__))
#define JSB_TABLES_AGAIN_() JSB_TABLES_EACH_
#define JSB_ROWS_EACH_(Row, first, ...) Row(first) __VA_OPT__(, JSB_ROWS_AGAIN_ JSB_TABLES_PARENS_(Row, __VA_ARGS__))
#define JSB_ROWS_AGAIN_() JSB_ROWS_EACH_
#define JSB_TABLES_PARENS_ ()
#define JSB_TABLES_EXPAND_(...) JSB_TABLES_E4_(JSB_TABLES_E4_(JSB_TABLES_E4_(JSB_TABLES_E4_(__VA_ARGS__))))
#define JSB_TABLES_E4_(...) JSB_TABLES_E3_(JSB_TABLES_E3_(JSB_TABLES_E3_(JSB_TABLES_E3_(__VA_ARGS__))))
#define JSB_TABLES_E3_(...) JSB_TABLES_E2_(JSB_TABLES_E2_(JSB_TABLES_E2_(JSB_TABLES_E2_(__VA_ARGS__))))
#define JSB_TABLES_E2_(...) JSB_TABLES_E1_(JSB_TABLES_E1_(JSB_TABLES_E1_(JSB_TABLES_E1_(__VA_ARGS__))))
#define JSB_TABLES_E1_(...) __VA_ARGS__
